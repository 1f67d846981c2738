program foldedleft(output);
{ A folded constant as the left operand of an operator whose right operand is computed: every
  operator, with the operands in their order (non-commutative ones too). }
const n = 4;
type colour = (red, green, blue);
var b: boolean; c: char; i, k: integer; x: real; s: set of 0..63; a: array [1..n] of integer;
  t: packed array [1..3] of char; e: colour; m: array [-3..3] of integer;
begin
  b := true; c := 'A'; i := 3; x := 0.5; s := [1, 5]; t := 'abc'; e := green;
  writeln(odd(3) = b, chr(ord('a') + 3) <> c, odd(3) < b, odd(4) < b);
  writeln(ord('a') - i, (n * 5) div i, (n * 5) mod i, n * 2 * i, -n - i);
  writeln(sqr(3) - x:5:2, sqr(3) / x:5:2, 1.5 - x:5:2, sqr(2) < x, sqr(2) > x);
  writeln(ord('c') > ord(c), chr(66) >= c, chr(64) <= c, pred(blue) = e, succ(red) < e);
  writeln(2 * n in s, abs(-5) in s, 'abc' = t, 'abd' > t, 'abb' >= t);
  s := [0..7] - s; writeln(3 in s, 5 in s, [2..n] <= s, [1..n] >= s);
  for k := 1 to n do a[k] := k * k;
  i := 2;
  writeln(a[n - 1], a[i + 1], a[n - i], a[succ(1)], a[ord(odd(1)) + 1], 100 - a[i]);
  s := [n - 3 .. i + 2]; writeln(1 in s, 4 in s, 5 in s);
  for k := -3 to 3 do m[k] := k; m[pred(-2)] := 7;
  writeln(m[-3], m[succ(-4)], m[abs(-3)], m[i - 5]);
  writeln(sqr(x) * 3:n + 2:n - 2, -x:i * 4:2, x:n:i, '|')
end.
