program writewidths(output);
{ write and writeln with and without field widths for integers, booleans, chars,
  strings and reals (r:w:d): exact, wider and too narrow fields, widths from
  expressions, and several items per call. The default widths are fpc's. }
var i, w: integer;
    b: boolean;
    c: char;
    s: packed array [1..5] of char;
begin
  i := -42; b := false; c := '#'; s := 'hello';
  writeln('[', i, '][', 0, '][', maxint, '][', -maxint, ']');
  writeln('[', b, '][', true, '][', c, '][', s, '][', 'it''s', ']');
  writeln('[', i:1, '][', i:3, '][', i:6, '][', 12345:5, '][', 12345:4, ']');
  writeln('[', b:1, '][', b:3, '][', b:5, '][', b:8, '][', true:4, '][', true:7, ']');
  writeln('[', c:1, '][', c:4, '][', 'x':2, ']');
  writeln('[', s:1, '][', s:4, '][', s:5, '][', s:9, '][', 'ab':6, ']');
  writeln('[', 3.14159:6:2, '][', 3.14159:1:3, '][', -3.14159:8:4, '][', 100.0:5:1, ']');
  for w := 1 to 6 do write('[', i:w, ']');
  writeln;
  for w := 1 to 6 do write('[', s:w, ']');
  writeln;
  w := 3;
  writeln('[', i:w * 2, '][', c:w + 1, '][', 2.5:w + 5:w - 1, ']');
  write('no line end yet;');
  write(' ');
  writeln;
  writeln;
  write(1:1, 2:2, 3:3);
  writeln('|')
end.
