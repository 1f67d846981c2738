program casefolded(output);
{ A case statement whose later arms hold folded operands: the selector is computed once, before
  the dispatch, and each selector value reaches its own arm. }
var g: integer; b: boolean;
begin
  for g := 0 to 7 do begin
    b := false;
    case g mod 6 of
      0, 1: writeln(g:2, ' A');
      2: writeln(g:2, ' B');
      3: b := odd(3) <> b;
      4: begin b := ord('a') - g > 90; writeln(g:2, ' D ', b) end;
      5: case g - 4 of 1: writeln(g:2, ' E'); 2: ; end
    end;
    if b then writeln(g:2, ' C')
  end;
  case 3 of 1: writeln('one'); 3: writeln('three') end
end.
