program inputcharsnumbers(input, output);
{ Characters and numbers mixed on Input: a number followed at once by a letter,
  characters read after a number, the blank that a line end reads as, and input^
  looking ahead. }
var c, d: char;
    n, m: integer;
    x: real;
begin
  read(n, c);
  writeln(n:5, ' [', c, ']');
  read(c, d);
  writeln('[', c, d, ']');
  readln;
  read(c);
  writeln('[', c, ']', input^);
  readln;
  read(n);
  read(c);
  writeln(n:5, ord(c):4, eoln:6);
  read(m, x, c);
  writeln(m:5, x:8:3, ' [', c, ']');
  readln;
  read(c, c, c);
  writeln('[', c, ']', eoln:6);
  read(c);
  writeln(ord(c):4);
  readln(n);
  writeln(n:6)
end.
