program p(output);
type row = array [1..3] of integer;
var m: array [1..2, 1..3] of integer;
    n: array [0..3] of row;
    g: array [1..2] of packed array [1..4] of char;
    i, j: integer;
procedure show(var x: array [l1..h1: integer; l2..h2: integer] of integer);
var i, j: integer;
begin
  for i := l1 to h1 do begin
    for j := l2 to h2 do write(x[i, j]:4);
    writeln
  end
end;
procedure rowsum(var r: array [lo..hi: integer] of integer);
var k, t: integer;
begin
  t := 0;
  for k := lo to hi do t := t + r[k];
  writeln('row ', lo:1, '..', hi:1, ' sum ', t:1)
end;
procedure fill(var x: array [a..b: integer] of array [c..d: integer] of integer);
var i, j: integer;
begin
  for i := a to b do
    for j := c to d do x[i][j] := i * 10 + j;
  show(x);
  rowsum(x[b])
end;
procedure words(var w: array [lo..hi: integer] of packed array [p..q: integer] of char);
var i, k: integer;
begin
  for i := lo to hi do begin
    for k := p to q do write(w[i][k]);
    writeln
  end
end;
begin
  fill(m);
  fill(n);
  rowsum(n[2]);
  for i := 1 to 2 do rowsum(m[i]);
  g[1] := 'abcd'; g[2] := 'wxyz';
  words(g)
end.
