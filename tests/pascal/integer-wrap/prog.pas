program integerwrap(output);
{ 16-bit integers wrap around on this machine: maxint + 1 is -32768, products and
  squares keep their low 16 bits, and abs and unary minus leave -32768 as it is. }
var a, b: integer;
begin
  a := maxint;
  b := a + 1;
  writeln(b:7);
  writeln(b - 1:7);
  a := -32767 - 1;
  writeln(a:7, -a:7, abs(a):7);
  a := 200;
  writeln(a * a:7, sqr(a):7);
  a := 256;
  writeln(a * a:7, a * 128:7);
  a := 1;
  for b := 1 to 16 do a := a * 2;
  writeln(a:7);
  a := maxint;
  a := a + a;
  writeln(a:7)
end.
