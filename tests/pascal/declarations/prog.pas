program declarations(output);
{ Every kind of declaration in ISO order, constants defined from other constants,
  and names of an outer block hidden by inner declarations. }
label 10, 20;
const
  size = 5;
  last = size;
  neg = -size;
  big = maxint;
  small = -maxint;
  pi = 3.14159265;
  negpi = -pi;
  star = '*';
  greeting = 'Hello, declarations';
  yes = true;
type
  index = 1..size;
  colour = (red, green, blue);
  row = array [index] of integer;
  name = packed array [1..5] of char;
var
  r: row;
  i: index;
  c: colour;
  n: name;
  total: integer;

procedure shadow;
const size = 2;
var total: integer;
begin
  total := size * 100;
  writeln('inner size', size:3, ' inner total', total:5)
end;

begin
  writeln(greeting);
  writeln(size:3, last:3, neg:4, big:7, small:7);
  writeln(pi:10:6, negpi:10:6);
  writeln(star, star:3, yes:6);
  total := 0;
  for i := 1 to last do begin r[i] := i * i; total := total + r[i] end;
  writeln('total', total:5);
  shadow;
  writeln('outer size', size:3, ' outer total', total:5);
  c := blue;
  writeln(ord(c):2, ord(red):2);
  n := 'abcde';
  writeln(n, '|', n:7, '|');
  goto 20;
10:
  writeln('not reached');
20:
  writeln('done')
end.
