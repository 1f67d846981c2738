program textlastline(output, words);
{ A text file whose last line has no line end: the ISO loops over eoln and eof still
  see it as a whole line. }
var words: text;
    c: char;
    lines, chars: integer;
begin
  reset(words);
  lines := 0; chars := 0;
  while not eof(words) do begin
    lines := lines + 1;
    write('[');
    while not eoln(words) do begin read(words, c); write(c); chars := chars + 1 end;
    readln(words);
    writeln(']')
  end;
  writeln(lines:3, chars:4)
end.
