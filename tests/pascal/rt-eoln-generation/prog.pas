program rteolngeneration(output);
{ eoln of a file in generation mode is an error: after rewrite the file has no line to look
  at; eoln of a file that has been reset is fine. }
var f: text;
begin
  rewrite(f);
  writeln(f, 'x');
  reset(f);
  writeln(eoln(f));
  rewrite(f);
  writeln(eoln(f));
  writeln('not reached')
end.
