program procparams(output);
{ Procedure and function parameters: user functions passed by name, nested procedures
  that reach their own enclosing variables when called through a parameter, formal
  parameters passed on again, and recursion through a procedure parameter. }
var total: integer;

function square(x: integer): integer;
begin square := x * x end;

function negate(x: integer): integer;
begin negate := -x end;

function apply(function f(n: integer): integer; x: integer): integer;
begin apply := f(x) end;

function compose(function f(n: integer): integer; function g(n: integer): integer;
                 x: integer): integer;
begin compose := f(apply(g, x)) end;

procedure each(lo, hi: integer; procedure act(k: integer));
var k: integer;
begin for k := lo to hi do act(k) end;

procedure show(k: integer);
begin write(k:4) end;

function sumwith(function f(n: integer): integer; n: integer): integer;
begin
  if n = 0 then sumwith := 0 else sumwith := f(n) + sumwith(f, n - 1)
end;

procedure outer(base: integer);
var acc: integer;

  procedure collect(k: integer);
  begin acc := acc + base * k end;

  procedure again(procedure p(k: integer));
  begin each(1, 3, p) end;

begin
  acc := 0;
  each(1, 4, collect);
  write(' acc', acc:5);
  again(collect);
  writeln(' then', acc:5)
end;

procedure level(depth: integer; procedure p(k: integer));

  procedure mine(k: integer);
  begin
    total := total + depth * k;
    p(k)
  end;

begin
  if depth < 3 then level(depth + 1, mine) else p(depth)
end;

procedure count(k: integer);
begin total := total + 1000 * k end;

function rtwice(function f(x: real): real; x: real): real;
begin rtwice := f(f(x)) end;

function halve(x: real): real;
begin halve := x / 2 end;

begin
  writeln(apply(square, 7):6, apply(negate, 7):6);
  writeln(compose(negate, square, 5):6, compose(square, negate, 5):6);
  each(3, 7, show);
  writeln;
  writeln(sumwith(square, 10):6, sumwith(negate, 10):6);
  outer(10);
  outer(-2);
  total := 0;
  level(1, count);
  writeln('total', total:7);
  writeln(rtwice(halve, 10.0):8:3)
end.
