program sortlist(input, output);
{ Reads integers from Input up to a 0 or its end and prints them in
  ascending order. Each number goes into a linked list of heap records,
  kept sorted behind a sentinel record, disposed of as they are printed. }
type link = ^node;
     node = record value: integer; next: link end;
var head, p, q, r: link;
    n: integer;
    done: boolean;
begin
  new(head); head^.next := nil;
  n := 0; read(n);  { at the end of Input, read leaves n as it is }
  while n <> 0 do begin
    r := head;
    done := false;
    while not done do
      if r^.next = nil then done := true
      else if r^.next^.value >= n then done := true
      else r := r^.next;
    new(p);
    p^.value := n; p^.next := r^.next; r^.next := p;
    n := 0; read(n)
  end;
  p := head^.next;
  while p <> nil do begin
    write(p^.value:6);
    q := p; p := p^.next; dispose(q)
  end;
  dispose(head);
  writeln
end.
