#!/usr/bin/env bash
# Keys that arrive together in the break-point menu's line number (one send-keys, as a paste or
# a slow link delivers them) are all taken, in order; a Ctrl-J typed there shows as a glyph in
# the question and leaves the frame whole.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program Window:"
press f 9 "#>   6 :   writeln('in greet');     ---------"
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
keys 1 6 Enter
wait_row 8 "# Stop at line no. 16? (y/n) "
keys y
wait_row 17 "#>  16 :     i := i + 1"
expect_row 2 "loop 1"

press f 10 "#    7 :   writeln('still in greet')| Specify"
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
keys 1 C-j 8 Enter
wait_row 8 "# Stop at line no. 1?8? (y/n) "
expect_row 9 "#    6 :   writeln('in greet');"
for r in $(seq 5 25); do
  [ "$(row "$r" | cut -c79)" = "#" ] || fail "the frame is broken on row $r"
done
keys n
wait_gone "Specify desired"
press x 17 "#>  16 :"
finish 5
