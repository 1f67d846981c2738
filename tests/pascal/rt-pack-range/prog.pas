program packrange(output);
{ pack reads length(z) elements from a[i] on: an i whose last one lies past a's end stops. }
var a: array [1..6] of char; z: packed array [1..3] of char; i: integer;
begin
  for i := 1 to 6 do a[i] := 'a';
  i := 2; pack(a, i + 2, z); writeln(z);
  i := 3; pack(a, i + 2, z); writeln(z)
end.
