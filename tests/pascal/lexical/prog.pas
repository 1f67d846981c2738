PROGRAM Lexical(OUTPUT);
(* Tokens as ISO writes them: upper, lower and mixed case words and names, both
   comment styles, the alternative tokens for brackets, numbers in every form, and
   strings holding quotes and comment characters. *)
CONST Limit = 1E2; Count = 007;
TYPE PInt = ^Integer;
VAR Table: ARRAY (.1..3.) OF Integer;
    p: PInt;
    I: INTEGER;
    x: Real;
BEGIN
  { a comment } table[1] := 10; (* another *) TABLE[2] := 20;
  Table(.3.) := 30;
  FOR i := 1 TO 3 DO Write(tAbLe[I]:4);
  WriteLn;
  New(p); P^ := Count; p^ := p^ + 1;
  writeln(p^:3, Limit:8:1, 1.5E+1:6:1, 25e-1:6:2, 0.5:5:2, 1e0:4:1);
  x := 3.0E-2;
  writeln(x:6:3, 12345:6, 00012:3);
  writeln('{ not a comment }', ' (* nor this *)', '''', 'a''b');
  writeln('end'){ last comment }
END.
