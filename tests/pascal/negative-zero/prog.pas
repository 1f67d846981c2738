program negzero(output);
{ A -0.0 in a program (here in code that never runs) leaves every 0.0 in it positive. }
var x, y: real;
begin
  x := 0.25;
  if x < 0 then y := -0.0 else y := 0.0;
  writeln(x:5:2, y + 0.0 + x:6:2, 0.0 - x:6:2, (x - 0.25) * 4:6:1)
end.
