program pointers(output);
{ Pointers: new and dispose, nil, pointer assignment and comparison (= and <>), pointers
  to integers, reals, arrays and records, a pointer to a pointer, a linked list built,
  reversed and freed, and heap cells reused after dispose. }
type
  pint = ^integer;
  preal = ^real;
  parr = ^arr;
  arr = array [1..5] of integer;
  link = ^node;
  node = record value: integer; next: link end;
  ppint = ^pint;
var
  a, b: pint;
  r: preal;
  v: parr;
  head, p, q: link;
  pp: ppint;
  i, s: integer;

procedure push(var h: link; x: integer);
var n: link;
begin new(n); n^.value := x; n^.next := h; h := n end;

function length(h: link): integer;
var n: integer;
begin
  n := 0;
  while h <> nil do begin n := n + 1; h := h^.next end;
  length := n
end;

procedure print(h: link);
begin
  while h <> nil do begin write(h^.value:4); h := h^.next end;
  writeln
end;

function reverse(h: link): link;
var prev, nx: link;
begin
  prev := nil;
  while h <> nil do begin nx := h^.next; h^.next := prev; prev := h; h := nx end;
  reverse := prev
end;

begin
  new(a); a^ := 5;
  b := a;
  b^ := b^ + 1;
  writeln(a^:3, b^:3, a = b:6, a <> b:6);
  new(b); b^ := a^ * 10;
  writeln(a^:3, b^:4, a = b:6, a <> nil:6, nil = b:6);
  dispose(b);
  b := nil;
  writeln(b = nil, a = nil:6);
  new(r); r^ := 2.5; r^ := r^ * r^;
  writeln(r^:8:3);
  new(v);
  for i := 1 to 5 do v^[i] := i * i;
  s := 0;
  for i := 1 to 5 do s := s + v^[i];
  writeln(s:4);
  new(pp); pp^ := a; pp^^ := 77;
  writeln(a^:4, pp^^:4);
  head := nil;
  for i := 1 to 8 do push(head, i * 3);
  print(head);
  writeln(length(head):3, length(nil):3);
  head := reverse(head);
  print(head);
  p := head;
  while p <> nil do begin
    if odd(p^.value) then p^.value := -p^.value;
    p := p^.next
  end;
  print(head);
  while head <> nil do begin q := head; head := head^.next; dispose(q) end;
  writeln(length(head):3);
  for i := 1 to 100 do begin
    new(p); p^.value := i; p^.next := nil; dispose(p)
  end;
  dispose(a); dispose(r); dispose(v); dispose(pp);
  writeln('freed')
end.
