program rtrecursion(output);
{ A recursion without end fills the stack up to the heap; the error names the call and
  how deep the recursion went. }
var calls: integer;
procedure down(n: integer);
var pad: array [1..8] of integer;
begin
  pad[1] := n;
  calls := calls + 1;
  down(n + 1)
end;
begin
  calls := 0;
  down(1);
  writeln('not reached')
end.
