program generatedinput(input, output);
{ Characters, numbers and line ends read from Input in an order drawn at random,
  with eoln, eof and input^ looked at between the reads. Generated once, then kept
  as it is; fpc gives the same output. }
var c: char; n: integer;
begin
  write('e', ord(eof):1, ' ');
  if not eof then begin read(n); write('n', n:1, ' ') end;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  write('e', ord(eof):1, ' ');
  if not eof then begin read(n); write('n', n:1, ' ') end;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then write('l', ord(eoln):1, ' ');
  if not eof then if not eoln then write('^', ord(input^):1, ' ');
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  write('e', ord(eof):1, ' ');
  if not eof then readln;
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  write('e', ord(eof):1, ' ');
  if not eof then write('l', ord(eoln):1, ' ');
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then write('l', ord(eoln):1, ' ');
  if not eof then begin read(n); write('n', n:1, ' ') end;
  if not eof then write('l', ord(eoln):1, ' ');
  if not eof then if not eoln then write('^', ord(input^):1, ' ');
  if not eof then if not eoln then write('^', ord(input^):1, ' ');
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  write('e', ord(eof):1, ' ');
  if not eof then begin read(c); write('c', ord(c):1, ' ') end;
  if not eof then begin read(n); write('n', n:1, ' ') end;
  if not eof then write('l', ord(eoln):1, ' ');
  writeln
end.
