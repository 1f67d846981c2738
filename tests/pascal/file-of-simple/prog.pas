program fileofsimple(output);
{ Binary files of reals, chars, booleans, an enumeration and a subrange: each written,
  read back to the end, and read again after a second reset. }
type colour = (red, green, blue);
     score = 0..200;
var fr: file of real;
    fc: file of char;
    fb: file of boolean;
    fe: file of colour;
    fs: file of score;
    x: real;
    c: char;
    b: boolean;
    e: colour;
    s: score;
    i, n: integer;
begin
  rewrite(fr); rewrite(fc); rewrite(fb); rewrite(fe); rewrite(fs);
  for i := 1 to 4 do begin
    write(fr, i / 3);
    write(fc, chr(ord('a') + i));
    write(fb, odd(i));
    if odd(i) then write(fe, blue) else write(fe, green);
    write(fs, i * 50)
  end;
  write(fc, ' ', '''');
  reset(fr); reset(fc); reset(fb); reset(fe); reset(fs);
  while not eof(fr) do begin read(fr, x); write(x:9:5) end;
  writeln;
  while not eof(fc) do begin read(fc, c); write('[', c, ']') end;
  writeln;
  n := 0;
  while not eof(fb) do begin read(fb, b); if b then n := n + 1; write(b:6) end;
  writeln(n:3);
  while not eof(fe) do begin read(fe, e); write(ord(e):2) end;
  writeln;
  n := 0;
  while not eof(fs) do begin read(fs, s); n := n + s end;
  writeln(n:6);
  reset(fr);
  x := 0;
  while not eof(fr) do begin x := x + fr^; get(fr) end;
  writeln(x:9:5);
  reset(fc);
  get(fc); get(fc);
  writeln(fc^, eof(fc):6)
end.
