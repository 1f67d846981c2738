#!/usr/bin/env bash
# A box longer than the window scrolls (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): Down by one
# line, PgDn by a page (no further than the last line), Up, Home; the title tells which lines
# show. The variables not yet assigned read "undefined", those assigned their values.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/many.pas" <<'PAS'
program many(output);
var a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p: integer;
begin
  a := 1; p := 16;
  writeln(a + p)
end.
PAS
(cd "$WORK" && "$PC" many.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" many.pcd

wait_for "Pascal Source Program"
press s 12 "#>   4 :   a := 1; p := 16;"
press v 10 "#  | Variables:  (1-13 of 17)   "
expect_row 11 "#  | program many:   "
expect_row 12 "#> |   a: integer = 1   "
expect_row 23 "#  |   l: integer = undefined   "
press Down 10 "#  | Variables:  (2-14 of 17)   "
expect_row 11 "#  |   a: integer = 1   "
press PgDn 10 "#  | Variables:  (5-17 of 17)   "
expect_row 23 "#  |   p: integer = 16   "
press Up 10 "#  | Variables:  (4-16 of 17)   "
press Home 10 "#  | Variables:  (1-13 of 17)   "
press End 10 "#  | Variables:  (5-17 of 17)   "
press PgUp 10 "#  | Variables:  (1-13 of 17)   "
press Escape 12 "#>   4 :   a := 1; p := 16;                                                   #"
keys x
finish 5
