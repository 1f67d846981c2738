program records(output);
{ Records: nested records, fields of every type, whole-record assignment and copies,
  arrays inside records and records inside arrays, and functions over records. }
type
  date = record day: 1..31; month: 1..12; year: integer end;
  person = record
    name: packed array [1..6] of char;
    born: date;
    height: real;
    married: boolean;
    initial: char;
    scores: array [1..3] of integer
  end;
var
  p, q: person;
  staff: array [1..3] of person;
  i, k: integer;

function age(x: person; now: date): integer;
var a: integer;
begin
  a := now.year - x.born.year;
  if (now.month < x.born.month) or
     ((now.month = x.born.month) and (now.day < x.born.day)) then a := a - 1;
  age := a
end;

function total(x: person): integer;
var k, s: integer;
begin
  s := 0;
  for k := 1 to 3 do s := s + x.scores[k];
  total := s
end;

procedure show(var x: person);
begin
  writeln(x.name, x.born.day:3, x.born.month:3, x.born.year:5, x.height:6:2,
          x.married:6, ' ', x.initial, total(x):5)
end;

begin
  p.name := 'Ada   ';
  p.born.day := 10; p.born.month := 12; p.born.year := 1915;
  p.height := 1.65; p.married := true; p.initial := 'A';
  for k := 1 to 3 do p.scores[k] := k * 10;
  show(p);
  q := p;
  q.name := 'Alan  '; q.born.day := 23; q.born.month := 6; q.born.year := 1912;
  q.married := false; q.scores[2] := 99;
  show(q);
  show(p);
  staff[1] := p; staff[2] := q; staff[3] := q;
  staff[3].born := p.born;
  staff[3].name[1] := 'E';
  for i := 1 to 3 do show(staff[i]);
  p.born.year := 2000; p.born.month := 6; p.born.day := 15;
  for i := 1 to 3 do write(age(staff[i], p.born):4);
  writeln;
  writeln(staff[2].scores[2] + staff[1].scores[3]:5, staff[3].born.month:3)
end.
