program storesizes(output);
{ Programs that use much of the machine's store: a global array of 1000 integers
  beside a recursion 100 calls deep, a local array in a recursive procedure, and the
  longest string constant the machine holds (79 characters). }
var a: array [1..1000] of integer;
    i, s: integer;

function depth(n: integer): integer;
begin
  if n = 0 then depth := 0 else depth := depth(n - 1) + a[n]
end;

procedure local(n: integer; var total: integer);
var b: array [1..20] of integer;
    k: integer;
begin
  for k := 1 to 20 do b[k] := n * k;
  if n > 1 then local(n - 1, total);
  for k := 1 to 20 do total := total + b[k] mod 10
end;

begin
  for i := 1 to 1000 do a[i] := i mod 7;
  s := 0;
  for i := 1 to 1000 do s := s + a[i];
  writeln(s:6, depth(100):6);
  s := 0;
  local(30, s);
  writeln(s:6);
  writeln('1234567890123456789012345678901234567890123456789012345678901234567890123456789');
  writeln('A string of seventy-nine characters is the longest constant this machine holds.')
end.
