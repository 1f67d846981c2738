program nonlocalgoto(output);
{ goto out of procedures and functions to a label of an enclosing block: out of several
  levels at once, out of a recursion, from inside with and for statements, out of a function
  in the middle of an expression, to a label of a procedure (not only of the program), to the
  activation of a recursive procedure that the static link names (not the latest one), through
  a procedure parameter, and again after each, so that the frames left behind do not disturb
  the calls that follow. }
label 1, 2, 3, 4, 5, 6;
type
  pair = record a, b: integer end;
var
  depth, i, total: integer;
  r: pair;

procedure level3;
begin
  writeln('level3: leaving for 1');
  goto 1;
  writeln('not reached')
end;

procedure level2;
  procedure inner;
  begin
    level3;
    writeln('not reached')
  end;
begin
  inner;
  writeln('not reached')
end;

procedure recurse(n: integer);
var local: integer;
begin
  local := n * 10;
  depth := depth + 1;
  if n = 0 then begin
    writeln('recurse: bottom after ', depth:1, ' calls');
    goto 2
  end;
  recurse(n - 1);
  writeln('not reached ', local)
end;

procedure within;
var k: integer;
begin
  with r do begin
    a := 7;
    for k := 1 to 10 do begin
      b := k;
      if k = 4 then goto 3
    end
  end;
  writeln('not reached')
end;

function half(n: integer): integer;
begin
  if odd(n) then goto 4;
  half := n div 2
end;

procedure outer(n: integer);
label 9;
var mine: integer;
  procedure deep(m: integer);
  begin
    if m = 0 then goto 9;
    deep(m - 1)
  end;
begin
  mine := n;
  deep(n);
  writeln('not reached');
9:
  writeln('outer: back at 9 with mine = ', mine:1)
end;

procedure again(n: integer);
begin
  total := total + 1;
  if n = 0 then goto 5;
  again(n - 1)
end;

procedure owner(n: integer);
label 7;
  procedure back;
  begin
    depth := depth * 10 + n;
    goto 7
  end;
begin
  if n > 0 then begin
    owner(n - 1);
    if n = 2 then back;
    writeln('not reached ', n:1)
  end;
7:
  writeln('owner(', n:1, ') ends with ', depth:1)
end;

procedure apply(procedure p(k: integer); n: integer);
begin
  p(n);
  writeln('not reached')
end;

procedure leave(k: integer);
begin
  writeln('leave: called through a parameter with ', k:1);
  goto 6
end;

begin
  level2;
1:
  writeln('at 1');
  depth := 0;
  recurse(5);
2:
  writeln('at 2, depth ', depth:1);
  within;
3:
  writeln('at 3: r = ', r.a:1, ' ', r.b:1);
  total := 0;
  for i := 1 to 6 do total := total + half(2 * i);
  writeln('halves ', total:1);
  total := 100 + half(7);
  writeln('not reached');
4:
  writeln('at 4, total ', total:1);
  outer(3);
  outer(0);
  i := 0;
  total := 0;
5:
  if i < 50 then begin
    i := i + 1;
    again(3)
  end;
  writeln('after 50 gotos ', total:1);
  apply(leave, 8);
6:
  writeln('at 6');
  depth := 0;
  owner(3)
end.
