program rtcharrange(output);
{ A char outside a char subrange stops the run with the char range error. }
var u: 'A'..'Z';
    c: char;
begin
  c := 'Q';
  u := c;
  writeln(u);
  c := 'q';
  u := c;
  writeln('not reached')
end.
