program far(output);
var i, j, n, s: integer;
begin
  s := 0; n := 0;
  for i := 1 to 100 do
    for j := 1 to 300 do begin
      s := (s + i * j) mod 1000; n := n + 1 end;
  writeln(s);
  i := 0;
  while i >= 0 do
    i := (i + 1) mod 30000;
  writeln('never')
end.
