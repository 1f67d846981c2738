program arrays(output);
{ Arrays: one, two and three dimensions, negative and char bounds, arrays of arrays
  written both ways (a[i][j] and a[i, j]), whole-array assignment of rows and of the
  whole, arrays of records, and a matrix product. }
type
  row = array [1..3] of integer;
  matrix = array [1..3] of row;
  cube = array [0..2, 0..2, 0..2] of integer;
  grid = array [-2..2, 'a'..'c'] of char;
var
  a, b, c: matrix;
  t: cube;
  g: grid;
  i, j, k, s: integer;
  ch: char;
  r: row;
  pts: array [1..4] of record x, y: integer end;
begin
  for i := 1 to 3 do
    for j := 1 to 3 do begin
      a[i][j] := i + j;
      b[i, j] := i * j - 2
    end;
  for i := 1 to 3 do
    for j := 1 to 3 do begin
      s := 0;
      for k := 1 to 3 do s := s + a[i, k] * b[k][j];
      c[i, j] := s
    end;
  for i := 1 to 3 do begin
    for j := 1 to 3 do write(c[i][j]:5);
    writeln
  end;
  r := c[2];
  c[2] := c[3];
  c[3] := r;
  for i := 1 to 3 do write(c[i, 1]:5);
  writeln;
  b := c;
  c[1, 1] := 0;
  writeln(b[1, 1]:5, c[1, 1]:5);
  for i := 0 to 2 do
    for j := 0 to 2 do
      for k := 0 to 2 do t[i, j, k] := 100 * i + 10 * j + k;
  s := 0;
  for i := 0 to 2 do s := s + t[i, i, i] + t[2 - i, i, 0];
  writeln(s:6, t[1, 2, 0]:6, t[2][0][1]:6);
  for i := -2 to 2 do
    for ch := 'a' to 'c' do
      if (i + ord(ch) - ord('a')) mod 2 = 0 then g[i, ch] := '#' else g[i, ch] := '.';
  for i := 2 downto -2 do begin
    for ch := 'a' to 'c' do write(g[i, ch]);
    write(' ')
  end;
  writeln;
  for i := 1 to 4 do begin pts[i].x := i; pts[i].y := i * i end;
  s := 0;
  for i := 1 to 4 do s := s + pts[i].x * pts[5 - i].y;
  writeln(s:6)
end.
