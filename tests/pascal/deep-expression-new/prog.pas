program deepnew(output);
{ Deep expressions with a function call at the bottom that takes cells from the heap while the
  eight operands above it wait on the stack. }
type node = ^cell; cell = record v: integer; next: node end;
var a, b, c, d, e, f, g, h, y, x, n: integer; list, p: node;
function fresh(k: integer): integer;
var i: integer; r: node;
begin
  for i := 1 to k do begin new(r); r^.v := -i; r^.next := list; list := r end;
  fresh := k
end;
begin
  a := 1; b := 2; c := 3; d := 4; e := 5; f := 6; g := 7; h := 8; y := 3; list := nil;
  x := a - (b - (c - (d - (e - (f - (g - (h - y)))))));
  writeln(x);
  x := a - (b - (c - (d - (e - (f - (g - (h - fresh(y))))))));
  writeln(x);
  x := 1 - (2 - (3 - (4 - (5 - (6 - (7 - (8 - fresh(y + 1))))))));
  writeln(x, a * (b + c * (d + e * (f + g * (h + fresh(2))))));
  n := 0; p := list;
  while p <> nil do begin n := n + p^.v; p := p^.next end;
  writeln(n)
end.
