program variantactive(output);
{ Fields of variants used only while their tags select them: the checks never stop the run.
  The tags are assigned at will (they are never checked themselves), the fixed part is used in
  any variant, a variant of several case constants is active for each of them, a nested
  variant part is tested at both levels, fields are reached through with, pointers and var
  parameters, and a variant part without a tag field is free to be used as any of its arms. }
type
  kind = (circle, rect, tri, dot);
  four = 1..4;
  shape = record
    name: char;
    case k: kind of
      circle: (r: integer);
      rect, dot: (w, h: integer);
      tri: (a, b: integer;
            case right: boolean of
              true: (c: integer);
              false: (angle: integer))
  end;
  odds = record case n: four of 1, 3: (x: integer); 2, 4: (y: integer) end;
  free = record case boolean of true: (i: integer); false: (j: integer) end;
var
  s: shape;
  p: ^shape;
  o: array [1..2] of odds;
  f: free;
  n: four;

procedure double(var v: integer);
begin
  v := v * 2
end;

begin
  s.k := dot; s.k := circle; s.r := 3; s.name := 'c';
  writeln(s.name, s.r:3);
  s.k := rect; s.w := 4; s.h := 5; double(s.w);
  writeln(s.name, s.w:3, s.h:3);
  s.k := dot; s.h := 1;
  writeln(s.h:3);
  new(p);
  p^.name := 't'; p^.k := tri; p^.right := false; p^.a := 1; p^.b := 2; p^.angle := 90;
  with p^ do writeln(a:3, b:3, angle:3);
  p^.right := true;
  with p^ do begin c := 7; double(c); writeln(name <> 'x', c:3) end;
  for n := 1 to 4 do begin
    o[1].n := n;
    if n in [1, 3] then o[1].x := n * 10 else o[1].y := n * 100;
    if odd(n) then writeln(o[1].x:4) else writeln(o[1].y:4)
  end;
  f.i := 12;
  writeln(f.j:3);
  dispose(p)
end.
