program foldedempty(output);
{ Membership in a folded empty set is false; it still evaluates its left operand, and the code
  after it stays where it is. }
var c: char; b: boolean; i, n: integer;
begin
  c := 'q'; b := true; n := 0;
  for i := 5 to 6 do begin
    if (c in []) >= (b < false) then writeln('x', i:2);
    if (succ(c) in []) or (i in [6]) then n := n + 1
  end;
  writeln(n:2, 'q' in [], chr(i + 60) in []);
  writeln('end')
end.
