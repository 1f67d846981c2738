program filesinside(output);
{ Files as components: an array of text files, a record holding a text file and a file of
  integers, files reached through a with statement, passed as var parameters and reached
  through pointers (new, rewrite, write, reset, read, dispose), eof and eoln on them, and a
  local array of files in a procedure called again and again. Each file is opened by its first
  rewrite or reset (or when it is passed as a var parameter) and closed at its block's end or
  its dispose, so unused files cost no entry of the files table, which holds 7. }
type
  log = record
    name: char;
    lines: text;
    counts: file of integer;
    total: integer
  end;
  plog = ^log;
  ptext = ^text;
var
  a: array [1..30] of text;
  i, k, n: integer;
  c: char;

procedure fill(var t: text; first: char; count: integer);
var j: integer;
begin
  rewrite(t);
  for j := 0 to count - 1 do writeln(t, chr(ord(first) + j))
end;

function lines(var t: text): integer;
var m: integer;
begin
  reset(t);
  m := 0;
  while not eof(t) do begin readln(t); m := m + 1 end;
  lines := m
end;

procedure records;
var r: log; k: integer;
begin
  r.name := 'r';
  r.total := 0;
  rewrite(r.lines);
  rewrite(r.counts);
  with r do begin
    writeln(lines, 'with');
    for k := 1 to 5 do write(counts, k * k);
    writeln('eof while writing: ', eof(counts));
    reset(counts);
    while not eof(counts) do begin read(counts, k); total := total + k end
  end;
  writeln(r.name, ' total ', r.total:1, ' lines ', lines(r.lines):1)
end;

procedure heap;
var p: plog;
    q: ptext;
    n: integer;
begin
  for n := 1 to 10 do begin
    new(p);
    rewrite(p^.lines);
    writeln(p^.lines, 'heap ', n:1);
    rewrite(p^.counts);
    write(p^.counts, n);
    reset(p^.counts);
    read(p^.counts, k);
    reset(p^.lines);
    while not eoln(p^.lines) do read(p^.lines, c);
    if n = 10 then writeln('last heap record ', k:1, ' ended with ', c);
    dispose(p)
  end;
  new(q);
  rewrite(q^);
  writeln(q^, 'pointed');
  reset(q^);
  read(q^, c);
  writeln('through q: ', c, q^^);
  dispose(q)
end;

procedure scratch(round: integer);
var b: array [1..3] of text;
    j, s: integer;
begin
  s := 0;
  for j := 1 to 3 do begin
    rewrite(b[j]);
    writeln(b[j], round * j);
    reset(b[j]);
    read(b[j], k);
    s := s + k
  end;
  if round = 20 then writeln('scratch ', round:1, ' ', s:1)
end;

begin
  fill(a[3], 'a', 4);
  fill(a[30], 'x', 2);
  writeln('a[3] has ', lines(a[3]):1, ' lines, a[30] ', lines(a[30]):1);
  reset(a[3]);
  read(a[3], c);
  writeln('first of a[3]: ', c, ' eoln ', eoln(a[3]));
  i := 30;
  reset(a[i]);
  readln(a[i]);
  read(a[i], c);
  writeln('second of a[30]: ', c);
  records;
  heap;
  for n := 1 to 20 do scratch(n)
end.
