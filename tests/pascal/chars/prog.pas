program chars(output);
{ Characters: literals including the quote, ord and chr, succ and pred, comparisons,
  digits converted to numbers and back, letters shifted between cases, and chars
  written with field widths. }
var c, d: char;
    i, n: integer;
    counts: array ['a'..'e'] of integer;
begin
  c := 'A'; d := '''';
  writeln(c, d, c:3, d:3, '|');
  writeln(ord('A'):4, ord('a'):4, ord('0'):4, ord(' '):4, ord(''''):4, ord('~'):4);
  writeln(chr(72), chr(105), chr(33), chr(ord('a') + 25));
  writeln(succ('a'), pred('z'), succ(succ('0')), pred(succ('q')));
  writeln('a' < 'b', 'Z' < 'a':6, '9' < 'A':6, c = 'A':6, c <> d:6, 'm' >= 'm':6);
  for c := 'a' to 'z' do
    if odd(ord(c)) then write(chr(ord(c) - ord('a') + ord('A'))) else write(c);
  writeln;
  for c := 'Z' downto 'S' do write(c);
  writeln;
  n := 0;
  for c := '1' to '5' do n := n * 10 + ord(c) - ord('0');
  writeln(n:6);
  n := 4095;
  while n > 0 do begin
    write(chr(ord('0') + n mod 8));
    n := n div 8
  end;
  writeln;
  for c := 'a' to 'e' do counts[c] := 0;
  d := 'a';
  for i := 1 to 23 do begin
    counts[d] := counts[d] + 1;
    if d = 'e' then d := 'a' else d := succ(d)
  end;
  for c := 'a' to 'e' do write(c:2, counts[c]:2);
  writeln;
  writeln('x':1, 'y':4, 'z':2, ' ':3, '|')
end.
