program total(output);
var i, sum: integer;
    a: array[1..5] of integer;
begin
  sum := 0;
  for i := 1 to 5 do begin
    sum := sum + i;
    a[i] := sum
  end;
  writeln('sum ', sum:1)
end.
