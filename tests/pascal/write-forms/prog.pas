program writeforms(output);
{ Reals in fixed-point and in floating-point form, and booleans, with widths and fraction
  digits given as constants, variables, array elements and expressions. }
var i, k, n: integer;
    b: boolean;
    ws, ds: array [1..4] of integer;
    vs: array [1..9] of real;
begin
  vs[1] := 0; vs[2] := 3.14159; vs[3] := -2.5; vs[4] := 0.125; vs[5] := 1e7;
  vs[5] := vs[5] / 3; vs[6] := -0.0001; vs[7] := 0.999; vs[8] := 12345.678;
  vs[9] := 1e-20;
  vs[9] := vs[9] * 7;
  ws[1] := 1; ws[2] := 6; ws[3] := 12; ws[4] := 20;
  ds[1] := 1; ds[2] := 2; ds[3] := 5; ds[4] := 7;
  for i := 1 to 9 do
  begin
    for k := 1 to 4 do write(vs[i]:ws[k]:ds[k], '|');
    writeln;
    for k := 1 to 4 do write(vs[i]:ws[k], '|');
    writeln(vs[i], '|', vs[i]:ws[i mod 4 + 1] + 3, '|', 0 - vs[i]:10:ds[i mod 4 + 1] + 1, '|')
  end;
  n := 7;
  writeln(n / 2:8:2, '|', ws[3] / 4:ws[2]:ds[2], '|', n * 0.5:1:ds[4], '|', -n / 8:n:n, '|');
  b := false;
  for k := 1 to 4 do
    write(b:ws[k], '|', not b:k, '|', (k > 2):k + 1, '|', true:(ws[k] + 1) div 2, '|', odd(k), '|');
  writeln
end.
