program localfiles(output);
{ File variables local to a procedure and to a recursive function: each activation
  has its own file, written and read back before the activation ends. }
var total, n: integer;

procedure roundtrip(n: integer);
var temp: text;
    k, v, s: integer;
begin
  rewrite(temp);
  for k := 1 to n do write(temp, k * n:5);
  writeln(temp);
  reset(temp);
  s := 0;
  for k := 1 to n do begin read(temp, v); s := s + v end;
  writeln('n', n:2, ' sum', s:5);
  total := total + s
end;

function depth(n: integer): integer;
var keep: file of integer;
    v: integer;
begin
  rewrite(keep);
  write(keep, n * 10);
  if n > 0 then v := depth(n - 1) else v := 0;
  reset(keep);
  read(keep, n);
  depth := v + n
end;

begin
  total := 0;
  for n := 1 to 7 do roundtrip(n);
  writeln(total:6);
  writeln(depth(3):6)
end.
