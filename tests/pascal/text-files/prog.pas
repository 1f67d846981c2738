program textfiles(output);
{ A text file written with write and writeln, read back with read of chars, integers
  and reals, readln, eoln and eof: numbers spread over lines, empty lines, blanks
  before numbers, and the blank that stands for each line end. }
var scratch: text;
    c: char;
    n, sum, lines, chars: integer;
    x: real;
begin
  rewrite(scratch);
  writeln(scratch, 'first line');
  writeln(scratch);
  writeln(scratch, 12:4, -7:4, 300:6);
  writeln(scratch, 2.5:6:2, ' ', -0.125:8:3);
  write(scratch, 'x');
  writeln(scratch, 'yz');
  writeln(scratch, '   42  last');
  reset(scratch);
  lines := 0; chars := 0;
  while not eof(scratch) do begin
    lines := lines + 1;
    write(lines:1, ':');
    while not eoln(scratch) do begin
      read(scratch, c);
      chars := chars + 1;
      write(c)
    end;
    readln(scratch);
    writeln('|')
  end;
  writeln(lines:3, chars:4);
  reset(scratch);
  readln(scratch);
  readln(scratch);
  sum := 0;
  read(scratch, n); sum := sum + n;
  read(scratch, n); sum := sum + n;
  read(scratch, n); sum := sum + n;
  writeln(sum:5);
  read(scratch, x); write(x:8:3);
  read(scratch, x); writeln(x:8:3);
  readln(scratch);
  read(scratch, c); write(c);
  read(scratch, c); write(c);
  writeln(eoln(scratch):6);
  read(scratch, c);
  writeln(eoln(scratch):6);
  readln(scratch);
  read(scratch, n);
  read(scratch, c);
  writeln(n:4, ord(c):4);
  read(scratch, c, c);
  writeln(c, scratch^);
  readln(scratch);
  writeln(eof(scratch))
end.
