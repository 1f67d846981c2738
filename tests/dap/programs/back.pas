program back(output);
var total, k: integer;
begin
  total := 0;
  for k := 1 to 3 do
    total := total + k * 10;
  writeln('total ', total:1);
  total := 99;
  writeln('done')
end.
