program undefs(output);
type pair = record a, b: integer end;
var r: pair; count, total: integer; v: array [1..3] of integer;
begin
  r.a := 1;
  v[1] := 10;
  total := 0;
  total := total + count;
  writeln('after')
end.
