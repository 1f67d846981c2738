program packunpack(output);
{ pack and unpack between unpacked and packed arrays, with start indices other than
  the first, for chars, integers and booleans. }
var
  u: array [1..10] of char;
  p: packed array [1..4] of char;
  ui: array [0..7] of integer;
  pi: packed array [1..3] of integer;
  ub: array [1..6] of boolean;
  pb: packed array [1..3] of boolean;
  i: integer;
begin
  for i := 1 to 10 do u[i] := chr(ord('a') + i - 1);
  pack(u, 1, p);
  writeln(p);
  pack(u, 7, p);
  writeln(p);
  p := 'WXYZ';
  unpack(p, u, 3);
  for i := 1 to 10 do write(u[i]);
  writeln;
  for i := 0 to 7 do ui[i] := i * 11;
  pack(ui, 2, pi);
  writeln(pi[1]:4, pi[2]:4, pi[3]:4);
  pi[2] := -1;
  unpack(pi, ui, 5);
  for i := 0 to 7 do write(ui[i]:4);
  writeln;
  for i := 1 to 6 do ub[i] := odd(i);
  pack(ub, 2, pb);
  writeln(pb[1]:6, pb[2]:6, pb[3]:6);
  pb[1] := true;
  unpack(pb, ub, 4);
  for i := 1 to 6 do write(ub[i]:6);
  writeln
end.
