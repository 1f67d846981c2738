program realfunctions(output);
{ The standard real functions sin, cos, exp, ln, sqrt and arctan, with integer and real
  arguments, identities between them, and a short table. }
const pi = 3.14159265358979;
var i: integer;
    x: real;
begin
  writeln(sin(0):10:6, cos(0):10:6, exp(0):10:6, ln(1):10:6, sqrt(0):10:6, arctan(0):10:6);
  writeln(sin(pi / 6):10:6, cos(pi / 3):10:6, exp(1):10:6, ln(exp(2.5)):10:6);
  writeln(sqrt(2):10:6, sqrt(144):10:6, arctan(1) * 4:10:6, arctan(-1):10:6);
  writeln(exp(ln(10)):10:6, ln(100) / ln(10):10:6, sqr(sin(0.7)) + sqr(cos(0.7)):10:6);
  for i := 0 to 6 do begin
    x := i * pi / 12;
    writeln(i:2, x:9:5, sin(x):9:5, cos(x):9:5, exp(-x):9:5, sqrt(x):9:5)
  end;
  writeln(arctan(1e10):10:6, exp(10):14:4, ln(0.001):10:5)
end.
