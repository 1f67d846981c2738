program double(input, output);
var a: integer;
begin
  writeln('number?');
  read(a);
  writeln(2 * a);
  writeln('done')
end.
