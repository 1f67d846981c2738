program sets(output);
{ Sets of small integers (0..63) and of an enumeration: constructors with ranges and
  variable elements, union, difference, intersection, membership, equality, inclusion
  both ways, the empty set, and sets as parameters and in loops. }
type
  colour = (red, green, blue, cyan, magenta, yellow, white);
  colours = set of colour;
  numbers = set of 0..63;
var
  a, b, c, primes: numbers;
  p, q: colours;
  i, j, k, lo, hi: integer;
  col: colour;

procedure show(s: numbers);
var k: integer;
begin
  write('[');
  for k := 0 to 63 do if k in s then write(' ', k:1);
  writeln(' ]')
end;

function card(s: numbers): integer;
var k, n: integer;
begin
  n := 0;
  for k := 0 to 63 do if k in s then n := n + 1;
  card := n
end;

begin
  a := [1, 3, 5..9, 63];
  b := [0..4, 8];
  show(a); show(b);
  show(a + b); show(a - b); show(b - a); show(a * b);
  show([]);
  c := [];
  writeln(card(a):3, card(c):3, card([0..63]):3);
  writeln(a = b, a <> b:6, a * b <= a:6, a >= a * b:6, b <= a:6, [] <= a:6, a = a + []:6);
  i := 10; j := 12;
  k := i + j; lo := i * 3; hi := j * 3;
  c := [lo..hi, i, j, k];
  show(c);
  c := [j..i];
  writeln(c = []);
  primes := [2..63];
  for i := 2 to 7 do
    if i in primes then
      for j := 2 to 63 div i do primes := primes - [i * j];
  show(primes);
  writeln(card(primes):3, 61 in primes:6, 62 in primes:6, not (0 in primes):6);
  p := [red, blue..magenta];
  q := [green, blue, white];
  for col := red to white do
    write(col in p:6, col in q:6, col in p * q:6, col in p + q:6, '|');
  writeln;
  writeln(p - q = [red, cyan, magenta], q - p = [green, white]:6, p * q = [blue]:6);
  p := [];
  for col := white downto red do
    if odd(ord(col)) then p := p + [col];
  writeln(green in p, yellow in p:6, white in p:6)
end.
