program calls(output);
var
  n: integer;

function fact(k: integer): integer;
begin
  if k <= 1 then
    fact := 1
  else
    fact := k * fact(k - 1)
end;

procedure show(v: integer);
begin
  writeln('value ', v:1)
end;

begin
  { the factorial first }
  n := fact(4);
  show(n);
  writeln('done')
end.
