program newtagskept(output);
{ Dynamic records with variants keep the tags of their new beside them, and none of that shows:
  a dispose may name other case constants of the same variants, a record made without tags is
  used whole (assigned both ways, passed by value and by var), one made with tags is reached
  through with and its fields, dispose takes a pointer a function returns, and the heap hands
  the freed blocks out again. }
type
  kind = (circle, rect, dot);
  shape = record
    name: char;
    case k: kind of
      circle: (r: integer);
      rect, dot: (w, h: integer)
  end;
  link = ^shape;
var
  p, q: link;
  s: shape;
  i, total: integer;

function same(x: link): link;
begin
  same := x
end;

function width(t: shape): integer;
begin
  width := t.w
end;

procedure grow(var t: shape);
begin
  t.w := t.w + 1
end;

{ A pointer of a routine's frame, and one in an array. }
procedure local(n: integer);
var l: link; a: array [1..2] of link;
begin
  new(l, circle); l^.k := circle; l^.r := n;
  new(a[2], dot); a[2]^.k := dot; a[2]^.w := n + 1;
  writeln(l^.r:3, a[2]^.w:3);
  dispose(a[2], dot); dispose(l, circle)
end;

begin
  new(p, rect);
  p^.name := 'r'; p^.k := rect; p^.w := 2; p^.h := 3;
  with p^ do writeln(name, w:3, h:3);
  p^.k := dot;
  dispose(same(p), dot);
  new(q);
  s.name := 's'; s.k := rect; s.w := 5; s.h := 6;
  q^ := s;
  grow(q^);
  s := q^;
  writeln(s.name, s.w:3, width(q^):3);
  dispose(q);
  total := 0;
  for i := 1 to 200 do begin
    new(p, circle);
    p^.k := circle; p^.r := i;
    total := total + p^.r;
    if odd(i) then dispose(p, circle) else dispose(p, circle)
  end;
  writeln(total:6);
  local(1); local(2)
end.
