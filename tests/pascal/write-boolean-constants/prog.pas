program wbc(output);
{ Boolean constants written with and without field widths, many times over: each write takes
  its value off the stack again (1,500 writes leaving a cell each fill the stack, which the
  call at the end finds). }
const yes = true;
var i, j: integer;
procedure done;
begin
  writeln('done')
end;
begin
  for i := 1 to 30 do
  begin
    for j := 1 to 50 do write(yes:1);
    writeln
  end;
  for i := 1 to 3 do writeln('[', true:6, '][', false:2, '][', not yes:i, '][', yes, ']');
  done
end.
