program writefixededges(output);
{ Fixed-point output where a double's digits run out or the width does: digits past the
  15th, past the 308th (where 10 to the d is no double), widths smaller than the number,
  negative zero, the largest double, and infinity. }
var x, z: real;
    d, w: integer;
begin
  x := 1 / 3;
  writeln(x:1:20, '|', -x:30:17, '|');
  d := 330;
  w := 1;
  write(x:w:d);
  writeln('|');
  z := 0;
  z := -z;
  writeln(z:6:2, '|', -0.004:1:2, '|', 123.456:2:1, '|');
  x := 1.7976931348623157e308;
  writeln(x:1:1);
  x := x * 10;
  writeln(x:8:2, '|', -x:1:2, '|')
end.
