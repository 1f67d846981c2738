program newdisposevariants(output);
{ new and dispose with the variant-tag forms: new(p, t) allocates a record for one
  variant, dispose(p, t) gives it back; records of each variant built, used and freed
  in turn, including a nested tag list. }
type
  kind = (num, str, pair);
  item = ^cell;
  cell = record
    next: item;
    case k: kind of
      num: (n: integer);
      str: (s: packed array [1..4] of char);
      pair: (x, y: real; case small: boolean of
               true: (z: char);
               false: (big: array [1..3] of integer))
  end;
var
  list, p, q: item;
  i, count: integer;
begin
  list := nil;
  for i := 1 to 6 do begin
    case i mod 3 of
      0: begin new(p, num); p^.k := num; p^.n := i * 100 end;
      1: begin new(p, str); p^.k := str; p^.s := 'abcd'; p^.s[1] := chr(ord('0') + i) end;
      2: if i < 4 then begin
           new(p, pair, true); p^.k := pair; p^.small := true;
           p^.x := i; p^.y := i / 4; p^.z := '!'
         end else begin
           new(p, pair, false); p^.k := pair; p^.small := false;
           p^.x := -i; p^.y := 0.5; p^.big[1] := 1; p^.big[2] := 2; p^.big[3] := 3
         end
    end;
    p^.next := list; list := p
  end;
  count := 0;
  p := list;
  while p <> nil do begin
    count := count + 1;
    case p^.k of
      num: writeln('num ', p^.n:5);
      str: writeln('str ', p^.s);
      pair: if p^.small then writeln('pair', p^.x:6:2, p^.y:6:2, ' ', p^.z)
            else writeln('pair', p^.x:6:2, p^.y:6:2, p^.big[1] + p^.big[2] + p^.big[3]:3)
    end;
    p := p^.next
  end;
  writeln(count:3);
  while list <> nil do begin
    q := list; list := list^.next;
    case q^.k of
      num: dispose(q, num);
      str: dispose(q, str);
      pair: if q^.small then dispose(q, pair, true) else dispose(q, pair, false)
    end
  end;
  for i := 1 to 50 do begin new(p, num); dispose(p, num) end;
  writeln('done')
end.
