program operandorder(output);
{ Operands are evaluated where they stand: a folded constant on the left of an operator, an
  index or a call on its right, a case arm holding either, and a for loop's bounds in order;
  an integer constant compared with a real one. }
var b: boolean; c: char; g, i, n, a, y: integer;
    v: array [1..3] of integer;

function hi: integer;
begin hi := 5; a := 3 end;

function twice(k: integer): integer;
begin twice := 2 * k end;

begin
  b := true; writeln(odd(3) = b, ' ', odd(3) <> b);
  c := 'A'; writeln(chr(ord('a') + 3) <> c, ' ', succ('a') < c);
  v[1] := 10; v[2] := 20; v[3] := 30; i := 2;
  writeln(100 - v[i], ' ', 7 * twice(i + 1), ' ', 1 - (2 - (3 - (4 - (5 - i)))));
  writeln(abs(-4) - v[i div 2], ' ', 3.5 + v[i]:5:1, ' ', 1 < v[3]);
  writeln(0 <> 1.0, 2 = 2.0, 3 < 2.5, 1.5 >= 1);
  g := 2; b := false;
  case g mod 6 of 0, 1: writeln('A'); 2: writeln('B'); 3: b := odd(3) <> b end;
  for g := 0 to 3 do
    case g of
      0: writeln(ord('0') + v[1]);
      1, 2: writeln(odd(g) = (g > 1));
      3: writeln(5 in [g, 5])
    end;
  for i := 5 to 6 do if (c in []) >= (b < false) then writeln('x'); writeln('end');
  a := 1; n := 0;
  for i := a to hi do n := n + 1;
  writeln(n)
end.
