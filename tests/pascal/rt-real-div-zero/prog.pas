program rtrealdivzero(output);
{ Real division by zero is caught before the division. }
var x, y: real;
begin
  x := 1.0; y := 4.0;
  writeln(x / y:6:2);
  y := y - 4.0;
  writeln(x / y:6:2);
  writeln('not reached')
end.
