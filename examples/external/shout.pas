program shout(output);
{ Calls an external function written in C (shout.c): it upper-cases a
  string variable in place and returns how many letters it changed. }
var
  line: packed array [1..18] of char;
  changed: integer;

function shout(var s: packed array [1..18] of char; length: integer): integer;
  external;

begin
  line := 'Hello from Pascal!';
  changed := shout(line, 18);
  writeln(line);
  writeln(changed:1, ' letters changed')
end.
