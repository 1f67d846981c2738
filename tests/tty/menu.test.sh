#!/usr/bin/env bash
# The help window opened and closed over the source rows; the menu's r, y running the rest of
# the program at full speed without a stop.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program Window:"
press s 12 "#>  11 :   writeln('first');"
before=$(screen)
press h 9 "#    6 :   writeln('in greet');            -----"
expect_at 9 44 "-----------------------------------#"
expect_at 10 44 "| Press \`o' to execute operating  |#"
expect_at 16 44 "|                                 |#"
expect_at 17 44 "| Press any key to clear screen.  |#"
expect_at 18 44 "===================================#"
expect_row 19 "#   19 : end.      "
# Any key removes the box and restores the rows beneath it; nothing has run.
press q 10 "#    7 :   writeln('still in greet')         "
[ "$(screen)" = "$before" ] || fail "the rows under the help window were not restored"
press H 9 "#    6 :   writeln('in greet');            -----"
press ' ' 10 "#    7 :   writeln('still in greet')         "
[ "$(screen)" = "$before" ] || fail "the rows under the help window were not restored"
press f 10 "#    7 :   writeln('still in greet')| Specify"
press r 8 "# Run full speed? (y/n)"
keys y
finish 0
# The rest of the output went on at the program's cursor on a cleared screen.
expect_final_row 2 "in greet"
expect_final_row 7 "last"
grep -q "Pascal Source" "$WORK/final.screen" && fail "the debugger screen is still there"
exit 0
