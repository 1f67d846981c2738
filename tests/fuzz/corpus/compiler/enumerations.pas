program enumerations(output);
{ Enumerated types: ord, succ, pred, comparisons, for loops up and down over them,
  arrays indexed by them, case on them, and enumerations in records and as results. }
type
  day = (mon, tue, wed, thu, fri, sat, sun);
  suit = (clubs, diamonds, hearts, spades);
  card = record s: suit; rank: 1..13 end;
var
  d: day;
  s: suit;
  hours: array [day] of integer;
  total: integer;
  c: card;
  names: array [suit] of char;

function next(x: day): day;
begin
  if x = sun then next := mon else next := succ(x)
end;

function weekend(x: day): boolean;
begin weekend := x >= sat end;

begin
  writeln(ord(mon):2, ord(sun):2, ord(succ(mon)):2, ord(pred(sun)):2);
  total := 0;
  for d := mon to sun do begin
    case d of
      mon, wed, fri: hours[d] := 8;
      tue, thu: hours[d] := 6;
      sat: hours[d] := 2;
      sun: hours[d] := 0
    end;
    total := total + hours[d]
  end;
  writeln('total', total:4);
  for d := sun downto mon do write(hours[d]:2);
  writeln;
  d := fri;
  repeat
    write(ord(d):2, weekend(d):6);
    d := next(d)
  until d = tue;
  writeln;
  writeln(mon < tue, sun > sat:6, wed = wed:6, fri <> fri:6, thu <= wed:6);
  names[clubs] := 'C'; names[diamonds] := 'D'; names[hearts] := 'H'; names[spades] := 'S';
  for s := clubs to spades do write(names[s]);
  writeln;
  c.s := hearts; c.rank := 12;
  writeln(names[c.s], c.rank:3, ord(c.s):2, names[pred(c.s)], names[succ(c.s)]);
  s := spades;
  while s > clubs do begin s := pred(s); write(ord(s):2) end;
  writeln
end.
