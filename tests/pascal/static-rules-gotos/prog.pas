program staticgotos(output);
{ Gotos and for loops the static rules must let through: a goto to a statement of a sequence
  around it (forward and back, out of if, case, while, repeat, for and with), to the statement
  it is inside, and control variables of the block's own var part that its routines read but
  do not change. }
label 1, 2, 3, 4, 9;
type point = record x, y: integer end;
var
  i, n: integer;
  pt: point;

procedure show;
begin
  write(' ', i:1)
end;

function total(k: integer): integer;
var i, s: integer;
  procedure add;
  begin
    s := s + i
  end;
begin
  s := 0;
  for i := 1 to k do add;
  total := s
end;

procedure search(limit: integer);
label 5;
var j: integer;
begin
  for j := 1 to limit do
    if j * j > limit then goto 5;
  write(' none');
  5: writeln(' searched')
end;

begin
  n := 0;
  1: n := n + 1;
  if n < 3 then goto 1;
  writeln(n:1);
  2: begin
    n := n + 1;
    if n < 6 then goto 2
  end;
  writeln(n:1);
  repeat
    n := n + 1;
    if n = 8 then goto 3;
    3: write(n:2)
  until n >= 9;
  writeln;
  for i := 1 to 3 do show;
  writeln;
  writeln(total(4):1);
  search(10);
  case n of
    9: begin
      while n > 0 do begin
        pt.x := n;
        with pt do
          if x = 7 then goto 4;
        n := n - 1
      end
    end
  end;
  4: writeln(pt.x:1);
  for i := 1 to 5 do
    if i = 2 then goto 9;
  9: writeln('done')
end.
