program echo(input, output);
var
  c: char;
begin
  while not eoln(input) do begin
    read(c);
    write(c)
  end;
  writeln;
  writeln('bye');
  halt(3)
end.
