program setmembership(output);
{ Membership tests against constant sets of any ordinal values, beyond the 0..63 that a
  set variable holds: characters, large and negative integers, and ranges. }
var c: char;
    i, letters, digits, others: integer;
    s: packed array [1..24] of char;
begin
  s := 'Hello_World 2026! x+y=z;';
  letters := 0; digits := 0; others := 0;
  for i := 1 to 24 do begin
    c := s[i];
    if c in ['a'..'z', 'A'..'Z', '_'] then letters := letters + 1
    else if c in ['0'..'9'] then digits := digits + 1
    else others := others + 1
  end;
  writeln(letters:3, digits:3, others:3);
  for i := 1 to 24 do
    if s[i] in ['+', '-', '*', '/', '=', ';', '!'] then write(s[i]);
  writeln;
  for i := 95 to 130 do
    if not (i in [96..99, 120..129]) then write(i:4);
  writeln;
  writeln('q' in ['a'..'m'], 'q' in ['n'..'z']:6, chr(126) in ['~']:6, ' ' in ['!'..'~']:6)
end.
