program rtcasegap(output);
{ A case selector between the labels that matches none of them is a case error. }
var i: integer;
begin
  for i := 1 to 5 do
    case i of
      1, 2: writeln('low');
      4, 5: writeln('high')
    end;
  writeln('not reached')
end.
