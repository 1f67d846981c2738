program pages(output);
{ page on Output (with and without naming it) between completed lines. }
begin
  writeln('page one');
  page(output);
  writeln('page two');
  page;
  writeln('page three')
end.
