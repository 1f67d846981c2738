program rtindex(output);
{ An array index outside the index type stops the run with the range error. }
var a: array [-2..2] of integer;
    i: integer;
begin
  for i := -2 to 2 do a[i] := i * i;
  i := 3;
  writeln('sum', a[-2] + a[2]:3);
  a[i] := 0;
  writeln('not reached')
end.
