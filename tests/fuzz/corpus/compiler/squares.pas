program squares(output);
{ Writes the squares of 1 to 5 and their sum. The loop calls a procedure,
  which calls a function: in the debugger the key b runs a call through
  without stopping inside it, and the key s steps into it. }
var i, total: integer;

function square(n: integer): integer;
begin
  square := n * n
end;

procedure show(n: integer);
begin
  writeln(n:2, ' squared is ', square(n):3)
end;

begin
  total := 0;
  for i := 1 to 5 do begin
    show(i);
    total := total + square(i)
  end;
  writeln('The sum is ', total:1)
end.
