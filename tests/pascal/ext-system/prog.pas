program extsystem(output);
{ Shell commands run from the program with their exit status: output of the program
  written before the command comes before the command's own output. }
var cmd: packed array [1..12] of char;
    status: integer;
begin
  writeln('program first');
  status := system('echo from the shell');
  writeln('status', status:4);
  status := system('exit 3');
  writeln('status', status:4);
  cmd := 'exit 7      ';
  writeln('status', system(cmd):4);
  cmd := 'kill -9 $$  ';
  writeln('status', system(cmd):4)
end.
