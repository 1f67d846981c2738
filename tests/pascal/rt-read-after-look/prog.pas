program rtreadafterlook(input, output);
{ A number expected after a look at Input: "three" stops the run as it does without the look. }
var i: integer;
begin
  i := 5;
  if not eof then read(i);
  writeln(i)
end.
