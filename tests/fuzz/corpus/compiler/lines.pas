program lines(output, txt);
{ Copies the text file named on the command line to Output, numbering its
  lines and turning small letters into capitals. The Pascal file txt is
  bound to the last argument that contains "txt", e.g. examples/poem.txt. }
var txt: text;
    c: char;
    line: integer;
begin
  reset(txt);
  line := 0;
  while not eof(txt) do begin
    line := line + 1;
    write(line:4, ': ');
    while not eoln(txt) do begin
      read(txt, c);
      if c >= 'a' then
        if c <= 'z' then c := chr(ord(c) - 32);
      write(c)
    end;
    readln(txt);
    writeln
  end
end.
