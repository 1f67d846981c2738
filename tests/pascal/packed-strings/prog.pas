program packedstrings(output);
{ packed array [1..n] of char as the string type: string constants assigned and
  compared (=, <>, <, >, <=, >=), single characters changed in place, strings as value
  and var parameters and in records, written with and without field widths. }
type
  word8 = packed array [1..8] of char;
  entry = record key: word8; count: integer end;
var
  a, b, c: word8;
  e: array [1..4] of entry;
  i, j: integer;
  t: entry;

procedure upcase(var w: word8);
var k: integer;
begin
  for k := 1 to 8 do
    if (w[k] >= 'a') and (w[k] <= 'z') then w[k] := chr(ord(w[k]) - 32)
end;

function vowels(w: word8): integer;
var k, n: integer;
begin
  n := 0;
  for k := 1 to 8 do
    if (w[k] = 'a') or (w[k] = 'e') or (w[k] = 'i') or (w[k] = 'o') or (w[k] = 'u') then
      n := n + 1;
  w[1] := '?';
  vowels := n
end;

begin
  a := 'pascal  ';
  b := 'program ';
  c := a;
  writeln(a, '|', b, '|', c, '|');
  writeln(a = c, a <> b:6, a < b:6, a > b:6, a <= c:6, b >= a:6);
  c[1] := 'r';
  writeln(c, c < b:6, c > 'pascal  ':6);
  writeln(vowels(b):3, ' ', b);
  upcase(b);
  writeln(b, b < a:6);
  writeln(a:10, '|', a:3, '|', a:1, '|');
  e[1].key := 'delta   '; e[1].count := 4;
  e[2].key := 'alpha   '; e[2].count := 1;
  e[3].key := 'charlie '; e[3].count := 3;
  e[4].key := 'bravo   '; e[4].count := 2;
  for i := 1 to 3 do
    for j := 1 to 4 - i do
      if e[j].key > e[j + 1].key then begin t := e[j]; e[j] := e[j + 1]; e[j + 1] := t end;
  for i := 1 to 4 do writeln(e[i].key, e[i].count:2);
  writeln('abc' < 'abd', 'abc' = 'abc':6, 'b' > 'a':6)
end.
