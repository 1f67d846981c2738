program realformatlarge(output);
{ Fixed-point output (r:w:d) of reals whose digits reach past what the arithmetic of a
  double holds in one number: large whole numbers written with many decimals, and
  magnitudes of 10 to the 15th and beyond, which still come out in fixed-point form. }
var x, y: real;
    i: integer;
begin
  x := 1;
  for i := 1 to 13 do x := x * 10;
  writeln(x:20:3);
  writeln(x:26:9);
  y := 872881.0;
  y := y * 1e8;
  writeln(y:24:2, y:26:9);
  writeln(-y - 0.25:28:11);
  y := 12345.0;
  y := y * 1e4 + 6789;
  writeln(y + 0.5:22:10);
  x := x * 100;
  writeln(x:22:1, -x:24:3);
  x := x * 1e5;
  writeln(x:26:1);
  y := 4503599627370496.0;
  writeln(y:22:1, y / 1024:22:6)
end.
