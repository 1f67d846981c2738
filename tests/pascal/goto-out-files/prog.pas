program gotofiles(output);
{ A goto out of procedures whose local files are open closes those files, as the procedures'
  ends would: calling them again many times opens their files afresh. }
label 1;
var i, lines: integer;

procedure reader(n: integer);
var f: text;
    c: char;
begin
  rewrite(f);
  writeln(f, 'line ', n:1);
  reset(f);
  read(f, c);
  lines := lines + 1;
  if n > 0 then goto 1;
  writeln('not reached')
end;

procedure nest(n: integer);
var g: file of integer;
begin
  rewrite(g);
  write(g, n);
  reader(n)
end;

begin
  i := 0;
  lines := 0;
1:
  if i < 20 then begin
    i := i + 1;
    nest(i)
  end;
  writeln('files opened and left ', lines:1, ' times')
end.
