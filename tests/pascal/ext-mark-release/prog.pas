program extmarkrelease(output);
{ mark and release of the heap: what was allocated after the mark is given back at
  once, so the same allocations after a release land where they landed before, and a
  loop of many marks and releases never runs out of heap. }
type pnode = ^node;
     node = record v: integer; next: pnode end;
var keep, m, a, b, a2, b2, list, p: pnode;
    i, k, sum: integer;
begin
  new(keep); keep^.v := 42; keep^.next := nil;
  mark(m);
  new(a); new(b);
  a^.v := 1; b^.v := 2;
  release(m);
  new(a2); new(b2);
  writeln(a = a2, b = b2:6, keep^.v:4);
  release(m);
  sum := 0;
  for i := 1 to 300 do begin
    mark(m);
    list := nil;
    for k := 1 to 20 do begin new(p); p^.v := k; p^.next := list; list := p end;
    p := list;
    while p <> nil do begin sum := (sum + p^.v) mod 1000; p := p^.next end;
    release(m)
  end;
  writeln(sum:5, keep^.v:4)
end.
