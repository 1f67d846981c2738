program primes(output);
{ Number theory in 16 bits: a sieve over a packed boolean array, prime factorisation,
  perfect numbers, Euler's totient, and digit reversal with palindromes. }
const top = 2000;
var sieve: packed array [2..top] of boolean;
    i, j, count, n, d, s, t: integer;

function totient(n: integer): integer;
var r, p: integer;
begin
  r := n; p := 2;
  while p * p <= n do begin
    if n mod p = 0 then begin
      while n mod p = 0 do n := n div p;
      r := r - r div p
    end;
    p := p + 1
  end;
  if n > 1 then r := r - r div n;
  totient := r
end;

function reversed(n: integer): integer;
var r: integer;
begin
  r := 0;
  while n > 0 do begin r := r * 10 + n mod 10; n := n div 10 end;
  reversed := r
end;

begin
  for i := 2 to top do sieve[i] := true;
  for i := 2 to 44 do
    if sieve[i] then begin
      j := i * i;
      while j <= top do begin sieve[j] := false; j := j + i end
    end;
  count := 0;
  for i := 2 to top do if sieve[i] then count := count + 1;
  writeln('primes below', top:5, ':', count:4);
  for i := top downto top - 100 do if sieve[i] then write(i:5);
  writeln;
  for n := 32760 to 32767 do begin
    write(n:5, ' =');
    t := n; d := 2;
    while t > 1 do
      if t mod d = 0 then begin write(' ', d:1); t := t div d end
      else if d * d > t then d := t
      else d := d + 1;
    writeln
  end;
  for n := 2 to 10000 do begin
    s := 1; d := 2;
    while d * d <= n do begin
      if n mod d = 0 then begin
        s := s + d;
        if d * d <> n then s := s + n div d
      end;
      d := d + 1
    end;
    if s = n then write(n:6)
  end;
  writeln;
  for n := 1 to 12 do write(totient(n):3);
  writeln(totient(9973):6, totient(10000):6);
  count := 0;
  for n := 100 to 999 do if reversed(n) = n then count := count + 1;
  writeln(count:4, reversed(3210):7, reversed(1000):3, reversed(30001):7)
end.
