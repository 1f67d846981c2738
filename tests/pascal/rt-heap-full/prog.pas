program rtheapfull(output);
{ new with no room left on the heap stops the run with the heap error. }
type big = array [1..100] of real;
     pbig = ^big;
var p: pbig;
    n: integer;
begin
  n := 0;
  while n < 1000 do begin
    new(p);
    n := n + 1;
    if n mod 5 = 0 then writeln(n:4)
  end
end.
