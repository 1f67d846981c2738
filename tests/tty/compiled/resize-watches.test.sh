#!/usr/bin/env bash
# Resizes with watches (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): the strip goes on 80 x 25,
# where the frame is the plain 25-row one, and comes back on 100 x 32; a box open during a resize
# is drawn again in the new layout.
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
frame() { printf '%0.s#' $(seq "$1"); }
COLUMNS_WIDE=100 start 32 -- env LC_ALL=C "$ZUVU" /u- squares.pcd

wait_for "Pascal Source Program"
press s 13 "#>   5 :   for i := 1 to 4 do"
press s 14 "#>   6 :     a[i] := i * i;"
press w 10 "#  | Watches:"
press a 8 "# Watch: "
keys -l 'a[i]'
keys Enter
wait_row 11 "#  | 1  a[i] = 0"
press Escape 14 "#>   6 :     a[i] := i * i;"
expect_row 30 "$(frame 99)"
expect_row 31 "# a[i] = 0 "
tm resize-window -t t -x 80 -y 25
wait_row 25 "$(frame 79)"
wait_row 14 "#>   6 :     a[i] := i * i;"
[ "$(row 24)" = "#$(printf '%77s' '')#" ] || fail "row 24 is not a plain window row on 80 x 25"
screen | grep -q "a\[i\] =" && fail "a watch strip on 80 x 25"
# The box open while the terminal grows: drawn again at the new width, the strip back below.
press w 11 "#  | 1  a[i] = 0"
tm resize-window -t t -x 100 -y 32
wait_row 9 "#  $(printf '%0.s-' $(seq 95))#"
wait_row 11 "#  | 1  a[i] = 0$(printf '%81s' '')|#"
expect_row 31 "# a[i] = 0 "
press Escape 14 "#>   6 :     a[i] := i * i;"
expect_row 30 "$(frame 99)"
keys x
finish 5
