program subranges(output);
{ Subrange types of integer, char and an enumeration: assignments within the range,
  arithmetic on subrange values (done in the host type), loops over subranges,
  subranges as array indices and as parameters. }
type
  colour = (red, orange, yellow, green, blue, violet);
  warm = red..yellow;
  digit = 0..9;
  small = -5..5;
  upper = 'A'..'Z';
  year = 1900..2100;
var
  d: digit;
  s: small;
  u: upper;
  w: warm;
  y: year;
  i: integer;
  squares: array [digit] of integer;
  total: integer;

function half(x: small): small;
begin half := x div 2 end;

begin
  for d := 0 to 9 do squares[d] := d * d;
  total := 0;
  for d := 9 downto 0 do total := total + squares[d];
  writeln(total:5);
  s := -5;
  while s < 5 do begin write(half(s):3); s := s + 1 end;
  writeln;
  i := 0;
  for s := -5 to 5 do i := i + s * s;
  writeln(i:5);
  u := 'Q';
  writeln(u, succ(u), pred(u), ord(u) - ord('A'):3);
  for u := 'V' to 'Z' do write(u);
  writeln;
  w := orange;
  writeln(ord(w):2, ord(succ(w)):2, w < yellow:6);
  for w := red to yellow do write(ord(w):2);
  writeln;
  y := 1999;
  y := y + 1;
  i := y * 10;
  writeln(y:6, i:7, y - 1900:5);
  d := 7;
  i := d * 1000 + d;
  writeln(i:6, d - 10:4)
end.
