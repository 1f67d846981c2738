program packindex(output);
{ pack and unpack with index expressions of every kind, and arrays reached through pointers and
  VAR parameters. }
type row = array [1..6] of char; word3 = packed array [1..3] of char; pr = ^rec;
  rec = record a: row; z: word3 end;
var a: row; z: word3; i: integer; k: array [1..2] of integer; p: pr;
function f(x: integer): integer; begin f := x + 1 end;
procedure viaparams(var b: row; var y: word3; j: integer);
begin pack(b, j * 2, y); writeln(y); y := 'PQR'; unpack(y, b, j + 1) end;
begin
  for i := 1 to 6 do a[i] := chr(ord('a') + i - 1);
  i := 1; k[1] := 2; k[2] := 4;
  pack(a, i + 1, z); writeln(z);
  pack(a, abs(-3), z); writeln(z);
  pack(a, f(i), z); writeln(z);
  pack(a, k[2], z); writeln(z);
  z := 'xyz'; unpack(z, a, i + 2); for i := 1 to 6 do write(a[i]); writeln;
  new(p); p^.a := a; pack(p^.a, k[1] - 1, p^.z); writeln(p^.z);
  p^.z := 'uvw'; unpack(p^.z, p^.a, k[k[1] - 1] + 1); for i := 1 to 6 do write(p^.a[i]); writeln;
  viaparams(a, z, 2); for i := 1 to 6 do write(a[i]); writeln
end.
