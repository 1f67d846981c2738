program eofgen(output, data);
{ eof and eoln as ISO defines them: a file being written (after rewrite, and Output) is at its
  end; after reset the file is read as usual, and rewriting it again puts it back in
  generation mode. }
var
  data: text;
  f: file of integer;
  i: integer;
  c: char;

procedure report(var t: text; tag: char);
begin
  writeln(tag, ' eof ', eof(t))
end;

begin
  rewrite(data);
  writeln('after rewrite ', eof(data));
  writeln(data, 'ab');
  writeln('after a line ', eof(data));
  report(data, 'v');
  reset(data);
  writeln('after reset ', eof(data), ' ', eoln(data));
  read(data, c);
  read(data, c);
  writeln('at the line end ', eof(data), ' ', eoln(data));
  readln(data);
  writeln('after readln ', eof(data));
  report(data, 'v');
  rewrite(data);
  writeln('rewritten ', eof(data));
  rewrite(f);
  writeln('binary after rewrite ', eof(f));
  for i := 1 to 3 do write(f, i);
  writeln('binary written ', eof(f));
  reset(f);
  c := 'a';
  while not eof(f) do begin read(f, i); c := chr(ord(c) + 1) end;
  writeln('binary read ', c);
  writeln('output ', eof(output), ' ', eof);
  if eof(output) then writeln('output is at its end')
end.
