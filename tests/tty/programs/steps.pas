program steps(output);
var i: integer;

procedure greet;
begin
  writeln('in greet');
  writeln('still in greet')
end;

begin
  writeln('first');
  greet;
  i := 1;
  while i <= 3 do begin
    writeln('loop ', i:1);
    i := i + 1
  end;
  writeln('last')
end.
