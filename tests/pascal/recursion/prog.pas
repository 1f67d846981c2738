program recursion(output);
{ Recursive functions and procedures: factorial, Fibonacci, greatest common divisor,
  Ackermann's function, the towers of Hanoi, and recursion that builds output. }
var i, moves: integer;

function fact(n: integer): integer;
begin
  if n <= 1 then fact := 1 else fact := n * fact(n - 1)
end;

function fib(n: integer): integer;
begin
  if n < 2 then fib := n else fib := fib(n - 1) + fib(n - 2)
end;

function gcd(a, b: integer): integer;
begin
  if b = 0 then gcd := a else gcd := gcd(b, a mod b)
end;

function ack(m, n: integer): integer;
begin
  if m = 0 then ack := n + 1
  else if n = 0 then ack := ack(m - 1, 1)
  else ack := ack(m - 1, ack(m, n - 1))
end;

procedure hanoi(n: integer; src, dst, via: char);
begin
  if n > 0 then begin
    hanoi(n - 1, src, via, dst);
    moves := moves + 1;
    if n >= 3 then writeln('move disc', n:2, ' from ', src, ' to ', dst);
    hanoi(n - 1, via, dst, src)
  end
end;

procedure binary(n: integer);
begin
  if n > 1 then binary(n div 2);
  write(n mod 2:1)
end;

function sumdigits(n: integer): integer;
begin
  if n < 10 then sumdigits := n else sumdigits := n mod 10 + sumdigits(n div 10)
end;

begin
  for i := 0 to 7 do write(fact(i):6);
  writeln;
  for i := 0 to 20 do write(fib(i):5);
  writeln;
  writeln(gcd(1071, 462):5, gcd(17, 5):5, gcd(0, 9):5, gcd(32767, 1):5);
  writeln(ack(2, 3):5, ack(3, 3):5, ack(1, 10):5);
  moves := 0;
  hanoi(5, 'A', 'C', 'B');
  writeln('moves', moves:4);
  binary(1); write(' '); binary(10); write(' '); binary(32767); writeln;
  writeln(sumdigits(32767):4, sumdigits(1000):4)
end.
