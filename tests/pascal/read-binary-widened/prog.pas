program widened(output);
{ A binary read stores the component into a variable it can be assigned to: a real takes an
  integer component (converted), wherever the real lies; a subrange's component goes to its
  host type. }
type small = 1..5;
  cell = record v: real end;
var f: file of integer; g: file of small; r: real; a: array [1..2] of real; i: integer;
  p: ^cell;

procedure local;
var x: real;
begin
  reset(f);
  read(f, x);
  writeln(x:6:1)
end;

begin
  rewrite(f);
  write(f, 7, -300, 12);
  reset(f);
  read(f, r);
  i := 2;
  new(p);
  read(f, a[i], p^.v);
  writeln(r:6:1, a[2]:8:1, p^.v:6:1);
  local;
  rewrite(g);
  write(g, 4);
  reset(g);
  read(g, r);
  writeln(r:4:1)
end.
