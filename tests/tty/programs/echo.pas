program echo(input, output);
var c: char;
begin
  writeln('name?');
  while not eoln do begin
    read(c);
    write(c)
  end;
  writeln('!')
end.
