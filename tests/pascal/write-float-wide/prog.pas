program writefloatwide(output);
{ ISO's floating-point form where a double needs it: exponents of three digits, fields wider
  than a double's digits, the smallest numbers, and a file other than output. }
var x, z: real;
    i: integer;
    f: text;
    c: char;
begin
  x := 1;
  for i := 1 to 30 do x := x * 1e10;
  writeln(x, '|', -x:12, '|', 1 / x:9, '|');
  z := 0;
  z := -z;
  writeln(z, '|', z:9, '|', 0.1:40, '|');
  x := 1;
  for i := 1 to 1074 do x := x / 2;
  writeln(x, '|', x * 3:15, '|');
  rewrite(f);
  writeln(f, 2.5, 0.5:10);
  reset(f);
  while not eoln(f) do
  begin
    read(f, c);
    write(c)
  end;
  writeln('|')
end.
