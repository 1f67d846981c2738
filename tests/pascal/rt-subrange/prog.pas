program rtsubrange(output);
{ Assigning a value outside a subrange stops the run with the range error. }
type digit = 0..9;
var d: digit;
    i: integer;
begin
  for i := 7 to 12 do begin
    d := i;
    writeln('d =', d:2)
  end;
  writeln('not reached')
end.
