program realarith(output);
{ Real arithmetic and conversions: the operators, / on integers, mixed integer and real
  operands, comparisons, trunc and round in both directions (halves away from zero),
  abs and sqr of reals, and real constants in their forms. }
var x, y, z: real;
    i, j: integer;
begin
  x := 7.5; y := -2.25;
  writeln(x + y:10:4, x - y:10:4, x * y:10:4, x / y:10:4);
  i := 7; j := 2;
  writeln(i / j:10:4, i div j:4, 1 / 3:10:6, 2 / 3:10:6);
  writeln(x + i:10:4, i * y:10:4, i - x:10:4);
  writeln(abs(y):10:4, sqr(y):10:4, sqr(x) - x * x:10:4, abs(-0.5):10:4);
  writeln(trunc(x):4, trunc(y):4, round(x):4, round(y):4, round(-x):4);
  writeln(round(2.5):4, round(-2.5):4, round(0.49):4, round(-0.51):4, trunc(-0.99):4);
  writeln(round(1234.5678):6, trunc(32767.9):7, round(-32767.4):7);
  writeln(x > y, x < y:6, x = 7.5:6, y <> -2.25:6, x >= 7.5:6, y <= -3:6);
  z := 1e3; writeln(z:10:2, 1.5e-2:10:5, 25E-1:10:3, 0.000123:10:6);
  z := 0;
  for i := 1 to 10 do z := z + 0.1;
  writeln(z:12:9, abs(z - 1) < 1e-9:6);
  z := 1;
  for i := 1 to 20 do z := z * 2;
  writeln(z:12:1, z / 1024 / 1024:8:3);
  x := 3; y := 4;
  writeln(sqrt(x * x + y * y):8:4, -x:8:2, -(-x):8:2);
  i := 10;
  z := i;
  writeln(z / 4:8:3, (i + 0.5) * 2:8:3, i * 1.0 / 4:8:3)
end.
