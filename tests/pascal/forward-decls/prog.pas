program forwarddecls(output);
{ forward declarations: mutual recursion between functions and procedures whose
  second heading leaves out the parameter list, as ISO requires. }
var i: integer;

function isodd(n: integer): boolean; forward;
procedure countdown(n: integer; var steps: integer); forward;

function iseven(n: integer): boolean;
begin
  if n = 0 then iseven := true else iseven := isodd(n - 1)
end;

function isodd;
begin
  if n = 0 then isodd := false else isodd := iseven(n - 1)
end;

procedure bounce(n: integer; var steps: integer);
begin
  steps := steps + 1;
  write('b', n:1);
  if n > 0 then countdown(n - 1, steps)
end;

procedure countdown;
begin
  steps := steps + 10;
  write('c', n:1);
  if n > 0 then bounce(n - 1, steps)
end;

function expr(depth: integer): integer; forward;

function term(depth: integer): integer;
begin
  if depth = 0 then term := 1 else term := 2 * expr(depth - 1)
end;

function expr;
begin
  expr := term(depth) + 1
end;

begin
  for i := 0 to 9 do
    write(i:2, iseven(i):6, isodd(i):6);
  writeln;
  i := 0;
  countdown(6, i);
  writeln(' steps', i:4);
  for i := 0 to 6 do write(expr(i):5);
  writeln
end.
