program broken(output);
begin
  x := 1
end.
