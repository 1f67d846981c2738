program stdfuncparams(output);
{ Standard real functions passed as function parameters, beside a user function
  with the same heading. }
var k: integer;

function tabulate(function f(x: real): real; x: real): real;
begin tabulate := f(x) end;

function twice(function f(x: real): real; x: real): real;
begin twice := f(f(x)) end;

function cube(x: real): real;
begin cube := x * x * x end;

procedure table(function f(x: real): real; lo, step: real; n: integer);
var i: integer;
begin
  for i := 0 to n - 1 do write(f(lo + i * step):9:4);
  writeln
end;

begin
  writeln(tabulate(sqrt, 2.0):9:5, tabulate(exp, 1.0):9:5, tabulate(ln, 10.0):9:5);
  writeln(tabulate(sin, 0.5):9:5, tabulate(cos, 0.5):9:5, tabulate(arctan, 1.0):9:5);
  writeln(twice(sqrt, 81.0):9:5, twice(cube, 1.5):9:5);
  table(sin, 0.0, 0.25, 5);
  table(sqrt, 1.0, 1.0, 5);
  table(cube, -1.0, 0.5, 5);
  for k := 1 to 3 do write(twice(exp, k / 10):10:5);
  writeln
end.
