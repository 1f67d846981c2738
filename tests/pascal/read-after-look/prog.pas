program readafterlook(input, output);
{ Numbers read after the program has looked at Input (eof, eoln, input^, get) are the numbers
  a read without the look gives, to the last bit. }
var a, b, c, d, e: real; i, j, k: integer; ch: char;
begin
  if not eof then read(a);
  if not eoln then read(b);
  readln;
  ch := input^; read(c);
  if eoln then readln;
  if not eof then read(d);
  readln; get(input); read(e);
  writeln(a = 0.3, b = 4.35, c = 3.14159265358979, d = 1.7976931348623157e308, e = 25);
  writeln(a:20:17, b:20:17, c:20:17);
  if eoln then readln;
  if input^ = ' ' then read(i);
  if not eof then read(j, k);
  writeln(ch, i:7, j:7, k:7, eof:6)
end.
