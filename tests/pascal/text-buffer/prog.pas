program textbuffer(output);
{ The buffer variable of a text file: f^ assigned and put, read through get, and
  Output named explicitly in write and writeln. }
var f: text;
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
  writeln(eoln(f), ord(f^):4)
end.
