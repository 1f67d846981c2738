program missing(data, results, unused, output);
{ Program parameters bound to files that do not exist: rewrite creates one, which then reads
  back; one never used is not created; a reset of a missing one is a run-time error that names
  it, and leaves nothing behind. }
var data, results, unused: text;
    line: packed array [1..4] of char;
    i: integer;
begin
  rewrite(results);
  writeln(results, 'done');
  reset(results);
  for i := 1 to 4 do read(results, line[i]);
  writeln('results: ', line);
  reset(data);
  writeln('not reached')
end.
