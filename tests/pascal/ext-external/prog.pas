program extexternal(output);
{ External procedures and functions run as child programs: one named by its
  identifier, one by a string after the directive. The children here are shell
  scripts; a function whose child writes no result returns what its first argument
  left at the start of the argument block. }
var i: integer;

procedure greet; external 'greet.sh';

function first(n: integer; c: char): integer; external;

begin
  writeln('before the child');
  greet;
  writeln('after the child');
  for i := 1 to 3 do writeln(first(i * 100 + 7, 'x'):5);
  greet
end.
