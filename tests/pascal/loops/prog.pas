program loops(output);
{ while, repeat and for (to and downto): loops that run no times, once and many times,
  for bounds evaluated once, the control variable of chars, booleans and enumerations,
  nested loops, and loops that change the variables in their bounds. }
type dir = (north, east, south, west);
var i, j, n, s: integer;
    c: char;
    d: dir;
begin
  s := 0;
  for i := 5 to 1 do s := s + 1;
  for i := 1 downto 5 do s := s + 1;
  for i := 3 to 3 do s := s + 10;
  for i := 3 downto 3 do s := s + 100;
  writeln(s:5);
  n := 4;
  for i := 1 to n do begin n := n + 1; write(i:3) end;
  writeln(n:5);
  n := 2;
  for i := n * 3 downto n do begin n := 0; write(i:3) end;
  writeln;
  for i := -32765 downto -32767 - 1 do write(i:7);
  writeln;
  for i := maxint - 2 to maxint do write(i:6);
  writeln;
  for c := 'x' to 'z' do for d := north to west do write(c, ord(d):1, ' ');
  writeln;
  s := 0;
  i := 0;
  while i < 100 do begin i := i + 7; s := s + i end;
  writeln(i:5, s:6);
  i := 0;
  while false do i := 1;
  repeat i := i + 1 until true;
  writeln(i:3);
  i := 1; j := 0;
  repeat
    j := j + 1;
    i := i * 3
  until i > 1000;
  writeln(i:6, j:3);
  n := 0;
  for i := 1 to 9 do
    for j := i to 9 do
      if (i * j) mod 6 = 0 then n := n + 1;
  writeln(n:4);
  s := 0;
  for i := 10 downto 1 do
    if odd(i) then s := s + i else s := s - 1;
  writeln(s:4);
  n := 27; s := 0;
  while n <> 1 do begin
    if odd(n) then n := 3 * n + 1 else n := n div 2;
    s := s + 1
  end;
  writeln(s:4)
end.
