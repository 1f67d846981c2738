program writefixedtable(output);
{ A table of fixed-point writes: fractions, powers of ten, values growing and shrinking by
  3.7, with 1 to 25 digits after the point in a narrow and a wide field. The digits past
  the 15th are those zuvu-pc's programs have always written. }
var x, p: real;
    i: integer;
procedure show(v: real);
begin
  writeln(v:1:1, v:12:3, v:1:8, v:30:15, v:1:17, v:1:25)
end;
begin
  for i := -12 to 12 do show(i / 7);
  p := 1e-12;
  for i := -12 to 16 do
  begin
    show(p);
    show(-p * 0.9999999);
    p := p * 10
  end;
  x := 1;
  while x < 1e22 do
  begin
    show(x);
    x := x * 3.7
  end;
  x := 1;
  while x > 1e-20 do
  begin
    show(-x);
    x := x / 3.7
  end
end.
