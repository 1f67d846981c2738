program integerarith(output);
{ Integer arithmetic within 16 bits: the operators and their precedence, div and mod
  of positive operands, abs, sqr, odd, the comparisons, maxint, and unary minus. }
var a, b, c, i: integer;
    t: boolean;
begin
  a := 17; b := 5; c := -3;
  writeln(a + b:6, a - b:6, a * b:6, a div b:6, a mod b:6);
  writeln(a + b * c:6, (a + b) * c:6, a - b - c:6, a - (b - c):6);
  writeln(-a:6, -(-a):6, +a:6, - a * b:6, a * (-b):6);
  writeln(abs(c):6, abs(a):6, abs(-32767):6, sqr(c):6, sqr(181):6);
  writeln(odd(a):6, odd(b * 2):6, odd(c):6, odd(0):6, odd(-32767):6);
  writeln(maxint:6, -maxint:6, maxint - 1:6, -maxint - 1:6);
  writeln(maxint div 2:6, maxint mod 10:6, maxint div maxint:6);
  writeln(100 div 7 * 7 + 100 mod 7:6, 7 div 100:6, 0 div 5:6, 0 mod 5:6);
  t := (a > b) and (b > c);
  writeln(t:6, a = 17:6, a <> 17:6, b <= 5:6, b >= 6:6, c < 0:6);
  a := 1;
  for i := 1 to 14 do a := a * 2;
  writeln(a:6, a - 1 + a:6, a div 2 * 3:6);
  a := 30000; b := 2767;
  writeln(a + b:6, a - b - b:6, (a + b) div 2:6);
  a := -30000;
  writeln(a - b:6, a div 7:6, a div (-7):6, a * (-1):6);
  b := 0;
  for i := -5 to 5 do b := b + i * abs(i);
  writeln(b:6);
  a := 12345;
  writeln(a div 10 mod 10:6, a div 100 mod 10:6, a div 1000:6, a mod 1000 div 100:6)
end.
