program p(output);
var a: array [1..5] of integer;
    s: packed array [1..6] of char;
    m: array [1..2, 0..2] of integer;
    i, j: integer;
procedure show(x: array [lo..hi: integer] of integer);
var k: integer;
begin
  for k := lo to hi do begin write(x[k]:3); x[k] := 0 end;
  writeln
end;
procedure twice(x: array [lo..hi: integer] of integer; depth: integer);
var k: integer;
begin
  for k := lo to hi do x[k] := x[k] * 2;
  if depth > 0 then twice(x, depth - 1) else show(x);
  write('level', depth:2, ':');
  for k := lo to hi do write(x[k]:4);
  writeln
end;
procedure say(p: packed array [m..n: integer] of char);
var k: integer;
begin
  for k := m to n do write(p[k]);
  writeln(' (', m:1, '..', n:1, ')')
end;
procedure grid(g: array [l1..h1: integer; l2..h2: integer] of integer);
var i, j: integer;
begin
  for i := l1 to h1 do begin
    for j := l2 to h2 do begin write(g[i, j]:3); g[i, j] := -1 end;
    writeln
  end
end;
function total(x: array [lo..hi: integer] of integer): integer;
var k, t: integer;
begin
  t := 0;
  for k := lo to hi do t := t + x[k];
  total := t
end;
begin
  for i := 1 to 5 do a[i] := i;
  show(a);
  show(a);
  twice(a, 2);
  writeln(total(a):1);
  s := 'abcdef';
  say(s);
  say('hello, world');
  for i := 1 to 2 do for j := 0 to 2 do m[i, j] := i * 10 + j;
  grid(m);
  grid(m);
  for i := 1 to 200 do j := total(a);
  writeln(j:1)
end.
