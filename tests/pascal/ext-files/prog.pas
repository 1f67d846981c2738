program extfiles(output, data, full);
{ The file extensions: a file's external name, rename of the external file while it
  stays open, flush, and the error indicator, here of a file bound to /dev/full,
  where the error shows once the buffered text is flushed. }
var data, full, draft: text;
    s: packed array [1..12] of char;
    st: integer;
begin
  reset(data);
  filename(data, s);
  writeln('[', s, ']');
  rewrite(draft);
  filename(draft, s);
  writeln('[', s, ']');
  writeln(draft, 'first draft');
  rename(draft, 'final.txt');
  writeln(draft, 'written after the rename');
  flush(draft);
  st := system('cat final.txt; test -e draft || echo no draft left');
  rewrite(full);
  writeln(full, 'this cannot be written');
  writeln(ferror(full), ferror(draft):6, ferror(output):6);
  flush(full);
  writeln(ferror(full), ferror(draft):6);
  flush(output)
end.
