program isotextdetails(output);
{ Two ISO details of text files: at the end of a line the buffer variable holds a
  blank, and page(f) puts the form feed into f itself, here read back as a character
  at the start of the line that follows it. }
var book: text;
    c: char;
begin
  rewrite(book);
  writeln(book, 'ab');
  page(book);
  writeln(book, 'c');
  reset(book);
  read(book, c, c);
  writeln(c, eoln(book):6, ord(book^):4);
  readln(book);
  while not eoln(book) do begin read(book, c); write(ord(c):4) end;
  writeln;
  readln(book);
  writeln(eof(book))
end.
