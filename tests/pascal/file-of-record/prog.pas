program fileofrecord(output);
{ A file of records holding reals, chars, booleans and an array: written with write,
  read back element by element with read and with the buffer variable. }
type sample = record
       id: integer;
       value: real;
       flag: boolean;
       code: char;
       hist: array [1..3] of integer
     end;
var samples: file of sample;
    s: sample;
    i: integer;
    total: real;
begin
  rewrite(samples);
  for i := 1 to 4 do begin
    s.id := i * 11;
    s.value := i / 8;
    s.flag := i > 2;
    s.code := chr(ord('k') + i);
    s.hist[1] := i; s.hist[2] := -i; s.hist[3] := i * 100;
    write(samples, s)
  end;
  reset(samples);
  total := 0;
  while not eof(samples) do begin
    read(samples, s);
    writeln(s.id:4, s.value:8:4, s.flag:6, ' ', s.code, s.hist[1]:3, s.hist[2]:3, s.hist[3]:5);
    total := total + s.value
  end;
  writeln(total:8:4);
  reset(samples);
  get(samples);
  writeln(samples^.id:4, samples^.code:2, samples^.hist[3]:5)
end.
