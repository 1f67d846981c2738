program alternativetokens(output);
{ ISO takes the two comment openers and the two closers as the same symbols, so a
  comment opened with a brace may be closed by a star and parenthesis and the other
  way round; and @ stands for the pointer symbol. *)
type pint = @integer;
var i: integer;
    p: pint;
begin
  i := 1; (* opened with a parenthesis and star, closed by a brace } i := i + 1;
  { opened with a brace *) i := i * 10;
  new(p); p@ := i; p^ := p@ + 1;
  writeln(i:3, p@:3)
end.
