program exthalt(output);
{ halt(n) ends the program at once with exit status n, from inside a procedure. }
var i: integer;

procedure check(n: integer);
begin
  if n > 2 then halt(n + 1);
  writeln('checked', n:2)
end;

begin
  for i := 1 to 5 do check(i);
  writeln('not reached')
end.
