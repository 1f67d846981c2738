program statements(output);
{ if with the else belonging to the nearest then, empty statements in every place
  the syntax allows them, compound statements nested, and procedure calls as
  statements with and without parameters. }
var i, j, n: integer;

procedure say(k: integer);
begin
  if k < 0 then writeln('negative')
  else if k = 0 then writeln('zero')
  else if k < 10 then writeln('small')
  else writeln('large')
end;

procedure nothing;
begin
end;

procedure pairs;
var a, b: integer;
begin
  for a := 1 to 3 do
    for b := 1 to 3 do
      if a <= b then
        if a = b then write(' =', a:1)
        else write(' <', a:1, b:1)
      else ;
  writeln
end;

begin
  say(-4); say(0); say(7); say(12);
  nothing;
  pairs;
  n := 0;
  for i := 1 to 10 do
    if odd(i) then
      if i > 5 then n := n + 100
      else n := n + 1;
  writeln(n:5);
  ;;
  begin
    begin
      n := 0;
      begin end;
      for i := 1 to 3 do begin ; n := n + i; end;
    end;
    writeln(n:3);
  end;
  i := 0;
  while i < 3 do begin i := i + 1; ; end;
  repeat ; i := i - 1 until i = 0;
  writeln(i:3);
  j := 5;
  if j > 3 then begin if j > 4 then j := 1 end else j := 2;
  writeln(j:3);
  if j > 3 then else j := j + 10;
  writeln(j:3)
end.
