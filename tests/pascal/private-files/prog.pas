program private(output, catalog);
{ File variables that are no program parameters have files of their own: they bind to no
  argument (catalog.txt) and no file of the user's (notes), and their block's end removes only
  them. A rewrite through a VAR parameter rewrites the actual variable's own file. }
var catalog: text;
procedure fill(var g: text; n: integer);
begin rewrite(g); writeln(g, 'line', n:2) end;
procedure show(var g: text);
var c: char;
begin
  reset(g);
  while not eof(g) do begin
    while not eoln(g) do begin read(g, c); write(c) end;
    readln(g); writeln
  end
end;
procedure jot;
var notes, tmp: text;
begin
  rewrite(notes); writeln(notes, 'scratch notes');
  rewrite(tmp);
  fill(tmp, 7);
  show(tmp); show(notes)
end;
procedure work;
var log: text;
begin
  rewrite(log); writeln(log, 'log entry');
  jot;
  show(log);
  fill(log, 1); show(log);
  jot
end;
begin
  work;
  show(catalog)
end.
