program filesfull(output);
{ More files open at once than the machine's files table holds: the sixth file of an array
  (Input and Output take two of the seven entries) is a run-time error naming the limit. }
var a: array [1..8] of text;
    i: integer;
begin
  for i := 1 to 8 do begin
    rewrite(a[i]);
    writeln(a[i], i);
    writeln('opened ', i:1)
  end
end.
