program rtdivzero(output);
{ Integer division by zero is caught before the division: the message, then the
  fatal error report. }
var a, b: integer;
begin
  a := 10; b := 2;
  writeln(a div b:3);
  b := b - 2;
  writeln(a div b:3);
  writeln('not reached')
end.
