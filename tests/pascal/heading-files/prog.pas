program headingfiles(input, output, data, report);
{ Files named in the program heading and bound at run time: data (an existing file of
  numbers, read) and report (written, then read back and copied to Output). }
var data, report: text;
    n, count, sum, max: integer;
    c: char;
begin
  reset(data);
  count := 0; sum := 0; max := -maxint;
  while not eof(data) do begin
    read(data, n);
    count := count + 1;
    sum := sum + n;
    if n > max then max := n;
    if eoln(data) then readln(data)
  end;
  rewrite(report);
  writeln(report, 'count', count:6);
  writeln(report, 'sum  ', sum:6);
  writeln(report, 'max  ', max:6);
  writeln(report, 'mean ', sum / count:9:2);
  reset(report);
  while not eof(report) do begin
    while not eoln(report) do begin read(report, c); write(c) end;
    readln(report);
    writeln
  end
end.
