#!/usr/bin/env bash
# The key = in the variables box (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): a value for a
# variable typed on the message line; one outside the range the compiled code relies on (the
# loop's control variable while its body runs, where the index check was left out) is refused
# with the range, one outside the variable's type too, and one inside is set.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/squares.pas" <<'PAS'
program squares(output);
var a: array [1..4] of integer;
    i: integer;
    s: 1..9;
begin
  s := 1;
  for i := 1 to 4 do
    a[i] := i * i;
  writeln(a[4], s);
  writeln('end')
end.
PAS
(cd "$WORK" && "$PC" squares.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" /u- squares.pcd

wait_for "Pascal Source Program"
press s 14 "#>   6 :   s := 1;"
press s 15 "#>   7 :   for i := 1 to 4 do"
press v 10 "#  | Variables:"
expect_row 8 "# Arrows, PgUp and PgDn scroll; \`=' sets a value; Esc or \`v' closes."
expect_row 13 "#  |   i: integer = 1 "
press = 8 "# Set variable: "
keys -l 'i'
keys Enter
wait_row 8 "# i := "
keys -l '5'
keys Enter
wait_row 8 "# value out of the range the compiled code relies on: 1..4 "
expect_row 13 "#  |   i: integer = 1 "
wait_row 8 "# Arrows, PgUp and PgDn scroll;"
press = 8 "# Set variable: "
keys -l 's'
keys Enter
wait_row 8 "# s := "
keys -l '10'
keys Enter
wait_row 8 "# value out of range 1..9: 10 "
wait_row 8 "# Arrows, PgUp and PgDn scroll;"
# Esc gives up; then values inside the ranges are set.
press = 8 "# Set variable: "
keys Escape
wait_row 8 "# Arrows, PgUp and PgDn scroll;"
press = 8 "# Set variable: "
keys -l 'i'
keys Enter
wait_row 8 "# i := "
keys -l '4'
keys Enter
wait_row 13 "#  |   i: integer = 4 "
press = 8 "# Set variable: "
keys -l 's'
keys Enter
wait_row 8 "# s := "
keys -l '7'
keys Enter
wait_row 14 "#  |   s: 1..9 = 7 "
press Escape 15 "#>   7 :   for i := 1 to 4 do"
# The body runs once more, with i = 4, and the loop ends.
press s 16 "#>   8 :     a[i] := i * i;"
press s 17 "#>   9 :   writeln(a[4], s);"
expect_row 1 "         16          7"
press x 17 "#>   9 :"
finish 5
