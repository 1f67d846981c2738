program matrixreals(output);
{ Real matrices: a product, the transpose, Gaussian elimination with partial pivoting
  solving a 4 by 4 system, and Newton's method for square roots. }
const n = 4;
type mat = array [1..n, 1..n] of real;
     vec = array [1..n] of real;
var a, b, c: mat;
    x, rhs: vec;
    i, j, k, p: integer;
    t, s: real;

procedure show(var m: mat);
var i, j: integer;
begin
  for i := 1 to n do begin
    for j := 1 to n do write(m[i, j]:9:3);
    writeln
  end
end;

function newton(v: real): real;
var g: real; k: integer;
begin
  g := v;
  for k := 1 to 20 do g := (g + v / g) / 2;
  newton := g
end;

begin
  for i := 1 to n do
    for j := 1 to n do begin
      a[i, j] := 1 / (i + j - 1);
      b[i, j] := i - j * 0.5
    end;
  for i := 1 to n do
    for j := 1 to n do begin
      t := 0;
      for k := 1 to n do t := t + a[i, k] * b[k, j];
      c[i, j] := t
    end;
  show(c);
  for i := 1 to n do
    for j := 1 to n do b[j, i] := c[i, j];
  show(b);
  a[1, 1] := 2; a[1, 2] := 1; a[1, 3] := -1; a[1, 4] := 3;
  a[2, 1] := -3; a[2, 2] := -1; a[2, 3] := 2; a[2, 4] := 1;
  a[3, 1] := -2; a[3, 2] := 1; a[3, 3] := 2; a[3, 4] := -4;
  a[4, 1] := 1; a[4, 2] := 5; a[4, 3] := -3; a[4, 4] := 2;
  rhs[1] := 8; rhs[2] := -11; rhs[3] := -3; rhs[4] := 7;
  for k := 1 to n - 1 do begin
    p := k;
    for i := k + 1 to n do if abs(a[i, k]) > abs(a[p, k]) then p := i;
    for j := 1 to n do begin t := a[k, j]; a[k, j] := a[p, j]; a[p, j] := t end;
    t := rhs[k]; rhs[k] := rhs[p]; rhs[p] := t;
    for i := k + 1 to n do begin
      t := a[i, k] / a[k, k];
      for j := k to n do a[i, j] := a[i, j] - t * a[k, j];
      rhs[i] := rhs[i] - t * rhs[k]
    end
  end;
  for i := n downto 1 do begin
    s := rhs[i];
    for j := i + 1 to n do s := s - a[i, j] * x[j];
    x[i] := s / a[i, i]
  end;
  for i := 1 to n do write(x[i]:10:5);
  writeln;
  for i := 1 to 5 do write(newton(i):10:6);
  writeln
end.
