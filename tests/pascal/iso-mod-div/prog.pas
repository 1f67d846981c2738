program isomoddiv(output);
{ div truncates toward zero and mod is never negative, as ISO defines them, for every
  sign of the left operand; mod differs from the remainder when the left is negative. }
var i, j, k: integer;
begin
  for i := -7 to 7 do write(i:4);
  writeln;
  for j := 1 to 4 do begin
    for i := -7 to 7 do write(i mod j:4);
    writeln
  end;
  for j := 1 to 4 do begin
    for i := -7 to 7 do write(i div j:4);
    writeln
  end;
  for i := -7 to 7 do write(i div (-3):4);
  writeln;
  i := -32767;
  writeln(i mod 2:6, i mod 10:6, i mod 32767:6, i mod maxint:6, i div 10:8);
  k := 0;
  for i := -100 to 100 do
    if i mod 7 = 3 then k := k + 1;
  writeln(k:6);
  k := 0;
  for i := -20 to 20 do k := k + (i div 3) * 3 + i mod 3 - i;
  writeln(k:6);
  i := -1;
  writeln(-7 mod 3:4, (-7) mod 3:4, i * 7 mod 3:4, -(7 mod 3):4)
end.
