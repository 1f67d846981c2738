program rtmodnegative(output);
{ mod with a negative right operand is an error, as in ISO (the machine's own mod
  would give a remainder). }
var a, b: integer;
begin
  a := 10; b := 3;
  writeln(a mod b:3);
  b := -3;
  writeln(a mod b:3);
  writeln('not reached')
end.
