program ifn(input, output);
{ if not c then A else B is generated as if c then B else A: each arm still runs when it
  should, also under two nots and for eof. }
var b: boolean; i: integer;
begin
  for i := 1 to 4 do
  begin
    b := odd(i);
    if not b then write('even ') else write('odd ');
    if not not b then write('O') else write('E');
    if not (i > 2) then writeln(' small') else writeln(' big')
  end;
  if not eof then writeln('more') else writeln('none')
end.
