program packedmultidim(output);
{ Multi-dimensional packed arrays: rows of a packed array of char used as strings
  (assigned, compared, written), a packed boolean matrix, a real array of three
  dimensions indexed both ways, and a function result assigned from a nested function. }
type row = packed array [1..4] of char;
var m: packed array [1..3, 1..4] of char;
    b: packed array [0..9, 0..9] of boolean;
    i, j, n: integer;
    r: row;
    t: array [1..2, 1..2, 1..2] of real;
function f(x: integer): integer;
  function g(y: integer): integer;
  begin g := y * 2; if y > 0 then f := 99 end;
begin f := 0; f := g(x) + 1 end;
begin
  m[1] := 'abcd'; m[2] := 'efgh'; m[3, 1] := 'i'; m[3, 2] := 'j'; m[3][3] := 'k'; m[3, 4] := 'l';
  writeln(m[1], m[2], m[3], m[1] < m[2]);
  r := m[3]; m[1] := r; writeln(m[1], m[1] = m[3]);
  for i := 0 to 9 do for j := 0 to 9 do b[i, j] := (i * j) mod 3 = 0;
  n := 0; for i := 0 to 9 do for j := 0 to 9 do if b[i][j] then n := n + 1;
  writeln(n);
  for i := 1 to 2 do for j := 1 to 2 do begin t[i, j, 1] := i + j / 10; t[i][j][2] := -t[i, j, 1] end;
  writeln(t[2, 1, 1]:6:2, t[1][2, 2]:6:2);
  writeln(f(3), f(0))
end.
