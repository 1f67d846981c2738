program leave(output);
label 9;
var depth: integer;

procedure down(n: integer);
begin
  depth := depth + 1;
  if n = 0 then goto 9;
  down(n - 1)
end;

begin
  depth := 0;
  down(3);
  writeln('not reached');
9:
  writeln('back at depth ', depth:1)
end.
