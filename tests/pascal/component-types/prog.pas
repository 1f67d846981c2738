program componenttypes(output);
{ Arrays and records of every component type: arrays of sets, of pointers, of
  enumerations, of subranges and of reals; records holding sets, pointers, arrays of
  records and a packed record; and assignment of such structures as wholes. }
type
  colour = (red, green, blue);
  palette = set of colour;
  pint = ^integer;
  small = 0..15;
  entry = record k: small; c: colour end;
  flags = packed record a, b: boolean; n: small; ch: char end;
  holder = record
    s: palette;
    p: pint;
    list: array [1..3] of entry;
    f: flags;
    bits: set of small
  end;
var
  sets: array [1..4] of palette;
  ptrs: array [0..2] of pint;
  cols: array [small] of colour;
  subs: packed array [1..5] of small;
  reals: array [1..3] of real;
  h, g: holder;
  i, k, s: integer;
  c: colour;
begin
  sets[1] := []; sets[2] := [red]; sets[3] := [green, blue]; sets[4] := [red..blue];
  for i := 1 to 4 do begin
    for c := red to blue do write(c in sets[i]:6);
    writeln
  end;
  writeln(sets[2] + sets[3] = sets[4], sets[4] - sets[3] = sets[2]:6);
  for i := 0 to 2 do begin new(ptrs[i]); ptrs[i]^ := i * 7 end;
  ptrs[0]^ := ptrs[1]^ + ptrs[2]^;
  writeln(ptrs[0]^:4, ptrs[1] <> ptrs[2]:6);
  c := red;
  for k := 0 to 15 do begin
    cols[k] := c;
    if c = blue then c := red else c := succ(c)
  end;
  s := 0;
  for k := 0 to 15 do if cols[k] = blue then s := s + k;
  writeln(s:4);
  for i := 1 to 5 do subs[i] := 3 * i;
  s := 0;
  for i := 1 to 5 do s := s + subs[i];
  writeln(s:4, subs[5]:4);
  for i := 1 to 3 do reals[i] := i / 4;
  writeln(reals[1] + reals[2] + reals[3]:8:3);
  h.s := [blue];
  new(h.p); h.p^ := 99;
  c := red;
  for i := 1 to 3 do begin h.list[i].k := i + 10; h.list[i].c := c; if i < 3 then c := succ(c) end;
  h.f.a := true; h.f.b := false; h.f.n := 15; h.f.ch := 'f';
  h.bits := [0, 5, 15];
  g := h;
  g.list[2].k := 0;
  g.bits := g.bits + [7];
  g.p^ := 100;
  writeln(blue in g.s, h.p^:5, g.list[2].k:3, h.list[2].k:3, ord(g.list[3].c):2);
  writeln(g.f.a, g.f.b:6, g.f.n:3, ' ', g.f.ch, 7 in g.bits:6, 7 in h.bits:6)
end.
