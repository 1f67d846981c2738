program hello(output);
begin
  writeln('Hello, world!');
  writeln('Zuvu runs Pascal p-code.')
end.
