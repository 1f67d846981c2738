program realformat(output);
{ Reals written in fixed-point notation (r:w:d): every precision from 1 to 10,
  large and small magnitudes, negatives, fields too narrow, carries that add a digit,
  and values computed at run time. }
var x: real;
    d, i: integer;
begin
  x := 3.14159265358979;
  for d := 1 to 10 do writeln('[', x:1:d, '][', -x:14:d, ']');
  writeln('[', 0.0:6:2, '][', 0.004:6:2, '][', 0.006:6:2, '][', 9.996:6:2, '][', 99.96:5:1, ']');
  writeln('[', 123456.789:12:3, '][', 1234567.0:10:1, '][', 30000.26:4:1, ']');
  writeln('[', 1.0e-5:10:6, '][', 7.0e-4:3:5, '][', 12.3456:2:1, ']');
  writeln('[', -0.76:5:1, '][', -1.0e6:12:2, '][', -999.999:8:2, ']');
  x := 1;
  for i := 1 to 8 do begin x := x * 10; write(x:12:1) end;
  writeln;
  x := 1;
  for i := 1 to 6 do begin x := x / 7; write(x:12:8) end;
  writeln;
  x := 2;
  writeln(sqrt(x):20:15, 1 / 3:20:15);
  writeln(maxint:8, maxint * 1.0:10:1, -maxint / 2:10:2)
end.
