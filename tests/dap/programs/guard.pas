program guard(output);
var a: array [1..4] of integer;
    i, k, n: integer;
begin
  k := 2;
  for i := 1 to 4 do
    a[i] := i * k;
  writeln(a[k + 2]:1, n:2)
end.
