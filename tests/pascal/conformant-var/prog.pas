program p(output);
type color = (red, green, blue);
var a: array [1..5] of integer;
    b: array [-2..2] of integer;
    s: packed array [1..6] of char;
    c: array [char] of integer;
    e: array [green..blue] of real;
    d: array [1..5] of char;
    g: array ['a'..'h'] of char;
    i: integer;
    ch: char;
procedure fill(var x: array [lo..hi: integer] of integer; v: integer);
var k: integer;
begin
  for k := lo to hi do x[k] := v + k
end;
function sum(var x: array [l..h: integer] of integer): integer;
var k, t: integer;
begin
  t := 0;
  for k := l to h do t := t + x[k];
  sum := t
end;
procedure passon(var y: array [lo..hi: integer] of integer);
begin
  writeln('passon ', lo:1, ' ', hi:1, ' ', sum(y):1)
end;
procedure shout(var p: packed array [m..n: integer] of char);
var k: integer;
begin
  for k := m to n do write(p[k]);
  writeln
end;
procedure reals(var r: array [f..t: color] of real);
var k: color;
begin
  for k := f to t do r[k] := ord(k) * 1.5;
  writeln(ord(f):1, ord(t):2, r[t]:6:2)
end;
procedure chars(var x: array [a..z: char] of integer);
begin
  x['b'] := 7;
  writeln(ord(a):1, ' ', ord(z):1, x['b']:3)
end;
procedure packs(var u: array [lo..hi: integer] of char; at: integer);
var s: packed array [1..3] of char;
begin
  s := 'xyz';
  unpack(s, u, at);
  pack(u, lo, s);
  writeln(s)
end;
procedure charpacks(var u: array [lo..hi: char] of char; at: char);
var s: packed array [1..2] of char;
begin
  s := 'pq';
  unpack(s, u, at);
  pack(u, succ(lo), s);
  writeln(s)
end;
procedure each(procedure f(var y: array [l..h: integer] of integer));
begin
  f(a);
  f(b)
end;
begin
  fill(a, 10);
  fill(b, 100);
  writeln(sum(a):1, ' ', sum(b):1);
  passon(a); passon(b);
  s := 'abcdef';
  shout(s);
  reals(e);
  chars(c);
  each(passon);
  for i := 1 to 5 do d[i] := '-';
  for ch := 'a' to 'h' do g[ch] := '.';
  packs(d, 1); packs(d, 3);
  for i := 1 to 5 do write(d[i]);
  writeln;
  charpacks(g, 'b'); charpacks(g, 'g');
  for ch := 'a' to 'h' do write(g[ch]);
  writeln
end.
