program longstrings(output);
{ String constants longer than 79 characters: written with and without widths (constant and
  computed, inside a procedure too), assigned, compared both ways round, passed by value, with
  a quote where the constant is cut into pieces. }
const
  msg = 'This message is longer than a line of p-code holds: it has eighty-eight characters, see.';
type
  line88 = packed array [1..88] of char;
  line200 = packed array [1..200] of char;
var
  a, b: line88;
  c: line200;
  w, i: integer;

procedure show(s: line88; tag: char);
begin
  writeln(tag, ':', s, '|')
end;

procedure quoted;
begin
  writeln('qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq''tail':90)
end;

function count(s: line200; ch: char): integer;
var k, n: integer;
begin
  n := 0;
  for k := 1 to 200 do if s[k] = ch then n := n + 1;
  count := n
end;

begin
  writeln(msg);
  writeln('This message is longer than a line of p-code holds: it has eighty-eight characters, see.');
  writeln(msg:90, '|');
  writeln(msg:10, '|');
  w := 95;
  writeln(msg:w, '|');
  w := 3;
  writeln(msg:w, '|');
  a := msg;
  writeln(a);
  b := 'This message is longer than a line of p-code holds: it has eighty-eight characters, see!';
  writeln(a = msg, ' ', a <> msg, ' ', b = msg, ' ', a < b, ' ', b > a, ' ', msg < b);
  writeln(msg = a, ' ', msg <= b, ' ', msg >= b);
  show(msg, 'm');
  show(b, 'b');
  c := '0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789xyzxyzxyzx';
  writeln(c);
  writeln(count(c, '7'), ' ', count('xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx', 'x'));
  quoted;
  for i := 1 to 2 do
    if a = 'This message is longer than a line of p-code holds: it has eighty-eight characters, see.' then
      writeln('equal ', i)
end.
