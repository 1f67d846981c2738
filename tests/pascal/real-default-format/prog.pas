program realdefaultformat(output);
{ Reals written without a field width: ISO's floating-point form in 24 columns, 17
  significant digits and three exponent digits. }
var x: real;
    i: integer;
begin
  writeln(1.5, ' ', -2.5, ' ', 100.0, ' ', 0.1, ' ', 0.0);
  writeln(1 / 3, ' ', 2 / 3, ' ', 1e20, ' ', 1.5e-7, ' ', 123456.789);
  x := 1;
  for i := 1 to 5 do begin x := x * 1000; write(x, ' ') end;
  writeln;
  writeln(sqrt(2), ' ', -maxint / 7)
end.
