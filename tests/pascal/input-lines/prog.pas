program inputlines(input, output);
{ Input copied character by character with the ISO loops over eoln and eof: line
  numbers, lengths and a count of words, including empty lines and blanks at the ends
  of lines. }
var c: char;
    line, len, words, total: integer;
    inword: boolean;
begin
  line := 0; words := 0; total := 0;
  while not eof do begin
    line := line + 1;
    len := 0;
    inword := false;
    write(line:2, ' |');
    while not eoln do begin
      read(c);
      write(c);
      len := len + 1;
      if c = ' ' then inword := false
      else if not inword then begin inword := true; words := words + 1 end
    end;
    readln;
    writeln('|', len:3);
    total := total + len
  end;
  writeln(line:3, ' lines', words:4, ' words', total:5, ' chars')
end.
