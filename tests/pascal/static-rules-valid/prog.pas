program staticvalid(output);
{ Programs the static rules must let through: var arguments of the formal's own type (through
  aliases, with, unpacked components and pointers out of packed records), congruent routine
  parameters, dispose of a pointer expression, widths and precisions of 1 and more, binary
  reads into the file's type or a subrange of it, and signs on numbers. }
type
  small = 1..10;
  int = integer;
  node = record value: integer; next: ^node end;
  link = ^node;
  shape = record
    case round: boolean of
      true: (radius: integer);
      false: (w, h: integer)
  end;
  holder = packed record flag: boolean; p: link end;
var
  s: small;
  i: integer;
  j: int;
  r: real;
  a: array [1..3] of integer;
  sh: shape;
  pk: holder;
  q: link;
  f: file of integer;

procedure bump(var n: integer);
begin
  n := n + 1
end;

procedure bumpsmall(var n: small);
begin
  if n < 10 then n := n + 1
end;

function twice(x: int): int;
begin
  twice := 2 * x
end;

function apply(function g(x: integer): integer; x: integer): integer;
begin
  apply := g(x)
end;

function applyboth(function h(function g(x: integer): integer; x: integer): integer;
                   x: integer): integer;
begin
  applyboth := h(twice, x)
end;

function id(p: link): link;
begin
  id := p
end;

begin
  s := 4;
  bumpsmall(s);
  i := 1;
  bump(i);
  a[2] := 5;
  bump(a[2]);
  sh.round := true;
  sh.radius := 7;
  with sh do bump(radius);
  new(pk.p);
  pk.p^.value := 40;
  bump(pk.p^.value);
  writeln(s:1, i:2, a[2]:2, sh.radius:2, pk.p^.value:3);
  writeln(apply(twice, 5):1, applyboth(apply, 6):3);
  new(q);
  q^.value := 1;
  q^.next := nil;
  dispose(id(q));
  dispose(pk.p);
  new(q);
  writeln(q <> nil);
  rewrite(f);
  write(f, 3, 12);
  reset(f);
  read(f, j, i);
  writeln(j:1, i:3);
  r := -2.5;
  i := 3;
  writeln(+i:1, -i:3, +r:5:1, -r:5:1, r:i + 3:1, 1.25:1:i, 'x':1)
end.
