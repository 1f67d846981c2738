program inputnumbers(input, output);
{ Numbers read from Input: a count, then integers spread over lines with blanks and
  signs, reals in several notations, and readln skipping the rest of a line. }
var n, i, v, sum, lo, hi: integer;
    x, total: real;
begin
  read(n);
  sum := 0; lo := maxint; hi := -maxint;
  for i := 1 to n do begin
    read(v);
    sum := sum + v;
    if v < lo then lo := v;
    if v > hi then hi := v
  end;
  readln;
  writeln('n', n:3, ' sum', sum:7, ' lo', lo:7, ' hi', hi:7);
  readln(n);
  total := 0;
  for i := 1 to n do begin
    read(x);
    total := total + x;
    write(x:10:4)
  end;
  writeln;
  writeln('total', total:12:4);
  readln;
  readln;
  readln(input, v);
  writeln('after skipped line', v:6);
  read(input, v, i);
  writeln(v + i:6)
end.
