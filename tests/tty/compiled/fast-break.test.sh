#!/usr/bin/env bash
# A run to a break point far into a compiled program (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC)
# goes at full speed and still stops on the break point's line with every variable as the lines
# before it left it; a key typed while a run to break points goes round an endless loop, where
# no break point is, stops it there. The run is not recorded (/r-): a recorded run sees every
# mark, and full speed is what this scenario is about.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
# The program of the adapter's scenario of the same run (lines 5-7 the far loops, 10-11 the
# endless one).
cp "$(dirname "$0")/../../dap/programs/far.pas" "$WORK/"
(cd "$WORK" && "$PC" far.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" /r- far.pcd

wait_for "Pascal Source Program Window:"
press f 10 "#    2 : var i, j, n, s: integer;   | Specify"
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
press 8 8 "# Enter the new break point line number: 8"
press Enter 8 "# Stop at line no. 8? (y/n) "
keys y
wait_row 16 "$(marked "  8") "
expect_row 1 "        500"
press v 10 "#  | Variables:"
expect_row 12 "#  |   i: integer"
expect_row 14 "#  |   n: integer = 30000"
expect_row 15 "#  |   s: integer = 500"
press Escape 16 "$(marked "  8")"
# On to the break points again: none is ahead, and the loop runs until a key stops it.
press f 10 "#    2 : var i, j, n, s: integer;   | Specify"
press b 8 "# Stop at an existing break point? (y/n)"
keys y
wait_gone "Stop at an existing"
sleep 0.3
keys q
press v 10 "#  | Variables:"
press Escape 8 "#                                                   "
press s 17 "#"
screen | grep -qE '^#>  1[01] :' || fail "the run did not stop in the loop"
press x 17 "#"
finish 5
