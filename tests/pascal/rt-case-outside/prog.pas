program rtcaseoutside(output);
{ A case selector beyond the highest label is a case error. }
var c: char;
begin
  c := 'a';
  while c <= 'z' do begin
    case c of
      'a': writeln('first');
      'b', 'c': writeln('next')
    end;
    c := succ(c)
  end
end.
