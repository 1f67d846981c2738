program rtmodzero(output);
{ mod with a right operand of zero is an error, as in ISO. }
var a, b: integer;
begin
  a := 10; b := 3;
  writeln(a mod b:3);
  b := 0;
  writeln(a mod b:3);
  writeln('not reached')
end.
