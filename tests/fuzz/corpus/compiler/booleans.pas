program booleans(output);
{ Boolean values and operators: not, and, or, the comparisons of booleans (false < true),
  ord, succ and pred, boolean variables as conditions and loop controls, arrays indexed
  by boolean, and writing booleans with and without field widths. }
var p, q, r: boolean;
    count: array [boolean] of integer;
    i: integer;
begin
  writeln('p     q     not p and   or    =     <>    <     <=');
  for p := false to true do
    for q := false to true do
      writeln(p:5, q:6, not p:6, p and q:6, p or q:6, p = q:6, p <> q:6, p < q:6, p <= q:6);
  writeln(ord(false):2, ord(true):2, succ(false):6, pred(true):6);
  writeln(true, false, true:1, false:2, true:8, '|');
  count[false] := 0; count[true] := 0;
  for i := 1 to 20 do count[odd(i) or (i mod 3 = 0)] := count[odd(i) or (i mod 3 = 0)] + 1;
  writeln(count[false]:4, count[true]:4);
  r := false;
  i := 0;
  while not r do begin i := i + 1; r := i * i > 50 end;
  writeln(i:4, r:6);
  p := true; q := false;
  r := (p or q) and not (p and q);
  writeln(r:6, (p and not q) or (not p and q):6, not not p:6);
  r := (1 < 2) = (3 < 4);
  writeln(r:6, (1 > 2) < (3 > 2):6, false <= false:6, true >= false:6, maxint > 0:6)
end.
