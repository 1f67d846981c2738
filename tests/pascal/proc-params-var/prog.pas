program procparamsvar(output);
{ Procedure parameters whose own parameters are var parameters, a nested procedure
  passed with them that changes its own local through one call and a global through
  another, and a function parameter with a boolean result. }
var n, m: integer;
procedure inc2(var x: integer); begin x := x + 2 end;
procedure dbl(var x: integer); begin x := x * 2 end;
procedure apply(procedure p(var x: integer); var y: integer; times: integer);
var k: integer;
begin for k := 1 to times do p(y) end;
function pick(b: boolean; function f(x: integer): boolean): boolean;
begin pick := f(ord(b)) end;
function isone(x: integer): boolean; begin isone := x = 1 end;
procedure outer;
var local: integer;
  procedure addlocal(var x: integer); begin x := x + local end;
begin
  local := 100;
  apply(addlocal, n, 2);
  apply(inc2, local, 1);
  apply(addlocal, m, 1)
end;
begin
  n := 1; m := 0;
  apply(inc2, n, 3); writeln(n);
  apply(dbl, n, 2); writeln(n);
  outer; writeln(n, m);
  writeln(pick(true, isone), pick(false, isone))
end.
