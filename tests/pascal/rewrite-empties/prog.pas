program rewriteempties(output, old);
{ rewrite empties a file that already holds text: what was there before is gone, and
  a second rewrite empties what the first wrote. }
var old: text;
    c: char;

procedure show;
begin
  reset(old);
  write('[');
  while not eof(old) do begin
    while not eoln(old) do begin read(old, c); write(c) end;
    readln(old);
    write('/')
  end;
  writeln(']')
end;

begin
  show;
  rewrite(old);
  writeln(old, 'new');
  show;
  rewrite(old);
  writeln(old, 'newer');
  writeln(old, 'text');
  show;
  rewrite(old);
  show
end.
