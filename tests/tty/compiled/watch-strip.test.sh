#!/usr/bin/env bash
# Watches on a taller terminal (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): on 100 x 32 they
# stand in a strip below the source window, which gives up their rows, and the strip shows
# their values again at every stop; deleting the last closes the strip.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/squares.pas" <<'PAS'
program squares(output);
var a: array [1..4] of integer;
    i: integer;
begin
  for i := 1 to 4 do
    a[i] := i * i;
  writeln(a[4])
end.
PAS
(cd "$WORK" && "$PC" squares.pas) || fail "zuvu-pc did not compile the program"
frame99() { printf '%0.s#' $(seq 99); }
COLUMNS_WIDE=100 start 32 -- env LC_ALL=C "$ZUVU" /u- squares.pcd

wait_for "Pascal Source Program"
# No watches: the window reaches down to row 31.
expect_row 31 "#$(printf '%97s' '')#"
expect_row 32 "$(frame99)"
press s 13 "#>   5 :   for i := 1 to 4 do"
press s 14 "#>   6 :     a[i] := i * i;"
press w 10 "#  | Watches:"
press a 8 "# Watch: "
keys -l 'a[i]'
keys Enter
wait_row 11 "#  | 1  a[i] = 0"
press a 8 "# Watch: "
keys -l 'a'
keys Enter
wait_row 12 "#  | 2  a = (1, 0, 0, 0)"
press Escape 14 "#>   6 :     a[i] := i * i;"
# The window ends at row 28, its edge on row 29, the watches on 30-31, the frame on 32.
expect_row 28 "#$(printf '%97s' '')#"
expect_row 29 "$(frame99)"
expect_row 30 "# a[i] = 0$(printf '%88s' '')#"
expect_row 31 "# a = (1, 0, 0, 0)$(printf '%80s' '')#"
expect_row 32 "$(frame99)"
press s 31 "# a = (1, 4, 0, 0) "
expect_row 30 "# a[i] = 0 "
press s 31 "# a = (1, 4, 9, 0) "
# Deleting both watches gives the rows back to the window.
press w 10 "#  | Watches:"
press d 8 "# Delete watch number: "
keys 1
wait_row 11 "#  | 1  a = (1, 4, 9, 0)"
press d 8 "# Delete watch number: "
keys 1
wait_row 11 "#  | No watches yet."
press Escape 14 "#>   6 :     a[i] := i * i;"
expect_row 30 "#$(printf '%97s' '')#"
expect_row 31 "#$(printf '%97s' '')#"
expect_row 32 "$(frame99)"
press x 14 "#>   6 :"
finish 5
