program fault(output);
var
  a: array [1..3] of integer;
  i: integer;
begin
  for i := 1 to 3 do
    a[i] := i;
  i := 5;
  a[i] := 9;
  writeln('after')
end.
