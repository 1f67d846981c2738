program generatedtextreads(output, data);
{ Characters, numbers and line ends read from a text file in an order drawn at
  random, with eoln, eof and data^ looked at between the reads. Generated once, then
  kept as it is; fpc gives the same output. }
var c: char; n: integer; data: text;
begin
  reset(data);
  if not eof(data) then readln(data);
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then if not eoln(data) then write('^', ord(data^):1, ' ');
  if not eof(data) then write('l', ord(eoln(data)):1, ' ');
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  write('e', ord(eof(data)):1, ' ');
  if not eof(data) then write('l', ord(eoln(data)):1, ' ');
  if not eof(data) then if not eoln(data) then write('^', ord(data^):1, ' ');
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then if not eoln(data) then write('^', ord(data^):1, ' ');
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then if not eoln(data) then write('^', ord(data^):1, ' ');
  if not eof(data) then write('l', ord(eoln(data)):1, ' ');
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then begin read(data, n); write('n', n:1, ' ') end;
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then readln(data);
  if not eof(data) then begin read(data, n); write('n', n:1, ' ') end;
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then write('l', ord(eoln(data)):1, ' ');
  if not eof(data) then begin read(data, n); write('n', n:1, ' ') end;
  if not eof(data) then if not eoln(data) then write('^', ord(data^):1, ' ');
  if not eof(data) then if not eoln(data) then write('^', ord(data^):1, ' ');
  if not eof(data) then begin read(data, c); write('c', ord(c):1, ' ') end;
  if not eof(data) then write('l', ord(eoln(data)):1, ' ');
  writeln
end.
