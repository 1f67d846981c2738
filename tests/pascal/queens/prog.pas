program queens(output);
{ The n-queens problem by backtracking with boolean arrays for the columns and both
  diagonals: the count of solutions for boards of 1 to 8 and the first board of 8. }
const max = 8;
var col: array [1..max] of boolean;
    up: array [2..16] of boolean;
    down: array [-7..7] of boolean;
    pos: array [1..max] of integer;
    n, count, i: integer;
    printed: boolean;

procedure place(row: integer);
var c, i, j: integer;
begin
  for c := 1 to n do
    if col[c] and up[row + c] and down[row - c] then begin
      pos[row] := c;
      col[c] := false; up[row + c] := false; down[row - c] := false;
      if row = n then begin
        count := count + 1;
        if (n = max) and not printed then begin
          printed := true;
          for i := 1 to n do begin
            for j := 1 to n do if pos[i] = j then write(' Q') else write(' .');
            writeln
          end
        end
      end
      else place(row + 1);
      col[c] := true; up[row + c] := true; down[row - c] := true
    end
end;

begin
  printed := false;
  for n := 1 to max do begin
    for i := 1 to max do col[i] := true;
    for i := 2 to 16 do up[i] := true;
    for i := -7 to 7 do down[i] := true;
    count := 0;
    place(1);
    writeln('n', n:2, count:5)
  end
end.
