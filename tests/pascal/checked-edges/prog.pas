program checkededges(input, output);
{ The values next to each run-time check's limit pass it: the last successor and predecessor,
  reals that truncate and round to the ends of the integers, ln and sqrt at the ends of their
  domains, set members 0 and 63, empty ranges whatever their bounds, a set assigned to a
  narrower set type with only members of that type, values at a subrange's ends read from
  text and from a file of the subrange, a real read with an exponent, functions whose results
  are assigned on every way through them or only on the ways taken. }
type colour = (red, green, blue); ten = 1..10; few = set of ten;
var i, j: integer; c: char; k: colour; b: boolean; x: real;
    s: set of 0..63; t: few; u: set of red..green;
    n: 1..10; m: array [1..2] of 1..10; l: 'a'..'z'; g: file of ten;
function sign(x: integer): integer;
begin
  if x > 0 then sign := 1 else if x < 0 then sign := -1 else sign := 0
end;
function firstodd(n: integer): integer;
var e: integer;
begin
  e := 0;
  repeat e := e + 1 until odd(e) or (e > n);
  while e <= n do begin firstodd := e; e := n + 1 end
end;
procedure show(v: few);
var e: integer;
begin
  for e := 1 to 10 do if e in v then write(e:3);
  writeln
end;
begin
  i := 32766; j := -32767;
  writeln(succ(i), pred(j));
  c := chr(254); writeln(ord(succ(c)), ord(pred(chr(1))));
  k := green; writeln(ord(succ(k)), ord(pred(k)));
  b := false; writeln(succ(b), pred(true));
  x := 32767.99; writeln(trunc(x), trunc(-x - 0.5));
  x := 32767.49; writeln(round(x), round(-x - 0.5));
  x := 1e-300; writeln(ln(x) < -690, sqrt(0.0):4:1, sqrt(x * 0):4:1);
  i := 0; j := 63; s := [i, j]; writeln(0 in s, 63 in s);
  i := 100; j := 5; s := [i..j]; writeln(s = []);
  i := 5; j := 2; s := [i..j] + [j + 1..i - 2]; writeln(0 in s, 3 in s, 4 in s);
  i := 1; j := 10; s := [i..j]; t := s; show(t);
  s := s - [3..63]; show(s);
  t := [i + 1] + [j - 1]; show(t);
  k := red; u := [k, succ(k)]; writeln(green in u);
  read(n, m[2], l); writeln(n, m[2], ' ', l);
  i := 2; read(m[i], l); writeln(m[i], ' ', l);
  read(x); writeln(x:8:3);
  rewrite(g); write(g, n, m[i]); reset(g); read(g, n, m[1]); writeln(n, m[1]);
  writeln(sign(-5), sign(0), sign(7), firstodd(4))
end.
