program functionresults(output);
{ Functions of every result type ISO allows: integer, real, boolean, char, an
  enumeration, a subrange and a pointer; results assigned on several paths and more
  than once, functions without parameters, and results used inside expressions. }
type
  colour = (red, green, blue);
  digit = 0..9;
  pnode = ^node;
  node = record v: integer; next: pnode end;
var
  counter, i, j: integer;
  p: pnode;
  c: colour;

function tick: integer;
begin counter := counter + 1; tick := counter end;

function mean(a, b, c: real): real;
begin mean := (a + b + c) / 3 end;

function between(x, lo, hi: integer): boolean;
begin
  between := false;
  if x >= lo then if x <= hi then between := true
end;

function hexdigit(n: integer): char;
begin
  if n < 10 then hexdigit := chr(ord('0') + n) else hexdigit := chr(ord('a') + n - 10)
end;

function rotate(x: colour): colour;
begin
  case x of red: rotate := green; green: rotate := blue; blue: rotate := red end
end;

function lastdigit(n: integer): digit;
begin lastdigit := n mod 10 end;

function cons(v: integer; rest: pnode): pnode;
var n: pnode;
begin new(n); n^.v := v; n^.next := rest; cons := n end;

function power(b, e: integer): integer;
var r: integer;
begin
  r := 1;
  while e > 0 do begin r := r * b; e := e - 1 end;
  power := r;
  if b = 0 then power := 0
end;

begin
  counter := 0;
  i := tick; j := tick;
  writeln(i:3, j:3, counter:3);
  i := tick * 10 + 5;
  writeln(i:4, counter:3);
  writeln(mean(1, 2, 4):8:4, mean(-1.5, 0, 1.5):8:4);
  writeln(between(5, 1, 9), between(0, 1, 9):6, between(9, 9, 9):6);
  write(hexdigit(3), hexdigit(10), hexdigit(15), ' ');
  writeln(hexdigit(power(2, 3) + 4));
  c := red;
  c := rotate(rotate(c));
  writeln(ord(c):2, ord(rotate(c)):2);
  writeln(lastdigit(1234):2, lastdigit(lastdigit(98)):2, lastdigit(10) + 1:2);
  p := cons(1, cons(2, cons(3, nil)));
  writeln(p^.v:2, p^.next^.v:2, p^.next^.next^.v:2, p^.next^.next^.next = nil:6);
  writeln(cons(9, p)^.next^.v:2);
  writeln(power(3, 9):6, power(0, 0):6, power(-2, 15):8)
end.
