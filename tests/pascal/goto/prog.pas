program gotos(output);
{ goto within a block: forward and backward jumps in the statement part, out of nested
  loops and compound statements, to a label on an empty statement, and labels in the
  statement parts of a procedure and a function. }
label 1, 2, 3, 9999;
var i, j, n: integer;

procedure search(target: integer);
label 5, 6;
var a, b: integer;
begin
  for a := 1 to 9 do
    for b := 1 to 9 do
      if a * b = target then goto 5;
  writeln(target:3, ' not found');
  goto 6;
5:
  writeln(target:3, ' = ', a:1, ' * ', b:1);
6:
end;

function firstdiv(n: integer): integer;
label 7;
var d: integer;
begin
  d := 2;
7:
  if n mod d <> 0 then begin d := d + 1; goto 7 end;
  firstdiv := d
end;

begin
  i := 0;
1:
  i := i + 1;
  write(i:3);
  if i < 5 then goto 1;
  writeln;
  n := 0;
  for i := 1 to 10 do begin
    for j := 1 to 10 do begin
      n := n + 1;
      if i * j = 42 then goto 2
    end
  end;
2:
  writeln(i:3, j:3, n:4);
  search(35); search(37); search(64);
  writeln(firstdiv(91):4, firstdiv(97):4, firstdiv(32767):4);
  i := 0;
  repeat
    i := i + 1;
    if i = 3 then goto 3;
    write(' i', i:1);
3:
  until i >= 6;
  writeln;
  goto 9999;
  writeln('not printed');
9999:
  writeln('end')
end.
