program setmembershipwide(output);
{ Membership in constant sets whose elements lie outside 0..63 (negative and large
  integers, ranges across zero), tested against variables and expressions. }
var i, hits, sum: integer;
begin
  hits := 0; sum := 0;
  for i := -300 to 1200 do
    if i in [-300, -1, 0, 100..105, 1000, 1199] then begin
      hits := hits + 1; sum := sum + i
    end;
  writeln(hits:4, sum:6);
  for i := -5 to 5 do write(i in [-3..2]:6);
  writeln;
  i := 32767;
  writeln(i in [32767], i - 1 in [32000..32765]:6, -i in [-32767, 64]:6, i in [0..63]:6);
  hits := 0;
  for i := 60 to 70 do if i in [62..66, 68] then hits := hits + 1;
  writeln(hits:4)
end.
