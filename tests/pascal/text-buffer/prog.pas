program textbuffer(input, output);
{ The buffer variable of text files: f^ assigned and put, read through get, input^
  looking ahead on Input, and Input and Output named explicitly in read and write. }
var f: text;
    c: char;
    i: integer;
begin
  rewrite(f);
  for i := 0 to 4 do begin f^ := chr(ord('v') + i); put(f) end;
  writeln(f);
  f^ := '!'; put(f);
  writeln(f, 'end');
  reset(f);
  write(output, '[');
  while not eoln(f) do begin write(output, f^); get(f) end;
  writeln(output, ']');
  get(f);
  write(f^);
  get(f); get(f);
  writeln(f^, eoln(f):6);
  get(f);
  writeln(eoln(f), ord(f^):4);
  read(input, c);
  write('[', c, input^, ']');
  read(input, c, c);
  writeln(output, c, eoln(input):6);
  readln(input);
  read(input, i);
  writeln(output, i:4)
end.
