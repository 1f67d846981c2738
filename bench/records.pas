program records(output);
{ insertion sort of 250 records by key, then age, 100 times; the records move whole }
const n = 250;
type person = record
       key, age: integer;
       name: packed array [1..6] of char
     end;
var p: array [1..n] of person;
    t: person;
    i, j, r, seed, check: integer;
    done: boolean;
begin
  seed := 11; check := 0;
  for r := 1 to 100 do begin
    for i := 1 to n do begin
      seed := (seed * 25 + 13) mod 1024;
      p[i].key := seed mod 100;
      p[i].age := seed div 10;
      p[i].name := 'person'
    end;
    for i := 2 to n do begin
      t := p[i];
      j := i - 1;
      done := false;
      while not done do
        if j < 1 then done := true
        else if (p[j].key > t.key) or ((p[j].key = t.key) and (p[j].age > t.age)) then begin
          p[j + 1] := p[j]; j := j - 1
        end else done := true;
      p[j + 1] := t
    end;
    for i := 1 to n do check := (check + p[i].key * (i mod 7) + p[i].age) mod 10007
  end;
  writeln(check)
end.
