program count(output, data);
var
  data: text;
  n: integer;
  c: char;
begin
  reset(data);
  n := 0;
  while not eof(data) do begin
    read(data, c);
    n := n + 1
  end;
  writeln('chars ', n:1)
end.
