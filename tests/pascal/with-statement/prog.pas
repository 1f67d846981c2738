program withstatement(output);
{ with: on a record variable, on nested records (with a, b and nested withs), on an
  array element whose index is fixed when the with begins, on a pointer's record,
  and field names that hide variables of the same name. }
type
  inner = record x, y: integer end;
  outer = record x: integer; pos: inner; tag: char end;
  link = ^node;
  node = record val: integer; next: link end;
var
  o: outer;
  arr: array [1..3] of outer;
  x, i: integer;
  p: link;
begin
  x := 1000;
  with o do begin
    x := 1; tag := 'o';
    with pos do begin x := 2; y := 3 end
  end;
  writeln(x:5, o.x:5, o.pos.x:5, o.pos.y:5, ' ', o.tag);
  with o, pos do begin x := x + 10; y := y + 10 end;
  writeln(x:5, o.x:5, o.pos.x:5, o.pos.y:5);
  for i := 1 to 3 do
    with arr[i] do begin x := i; pos.x := i * i; pos.y := -i; tag := chr(ord('a') + i) end;
  i := 1;
  with arr[i] do begin
    i := 3;
    x := 50
  end;
  for i := 1 to 3 do begin
    with arr[i] do write(x:4);
    with arr[i], pos do write(x:4, y:4, tag:2)
  end;
  writeln;
  new(p); p^.val := 7; new(p^.next); p^.next^.val := 8; p^.next^.next := nil;
  with p^ do begin val := val * 2; with next^ do val := val * 3 end;
  writeln(p^.val:4, p^.next^.val:4);
  with p^.next^ do begin next := p; val := 0 end;
  writeln(p^.next^.next^.val:4, x:6)
end.
