program rtnil(output);
{ Following a nil pointer stops the run with the pointer error. }
type link = ^node;
     node = record v: integer; next: link end;
var p: link;
begin
  new(p); p^.v := 1; p^.next := nil;
  writeln(p^.v:2);
  p := p^.next;
  writeln(p^.v:2);
  writeln('not reached')
end.
