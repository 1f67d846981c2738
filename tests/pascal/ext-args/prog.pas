program extargs(output);
{ The argument count and texts (Berkeley style): argc counts the interpreter's
  arguments from its own name on; argv(i, s) copies argument i into s, padded with
  blanks or cut to the length of s. }
var s: packed array [1..8] of char;
    i: integer;
begin
  writeln(argc:3);
  for i := 1 to argc - 1 do begin
    argv(i, s);
    writeln(i:2, ' [', s, ']')
  end
end.
