#!/usr/bin/env bash
# A terminal of 40 to 79 columns gets the 40-column screen: the frame ends at column 39, source
# lines are cut before it, and the pop-ups move left (the menu's long line broken) so that they
# stay whole inside the frame.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
# row39 TEXT: TEXT padded to column 38, the frame at 39.
row39() { printf '%-38s#' "$1"; }
COLUMNS_WIDE=60 start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program"
expect_row 5 "##Zuvu Pascal Source-Level Debugger###"
expect_row 6 "# Press \`s' to step; \`b' to bypass cal#"
expect_row 9 "$(row39 "#>   6 :   writeln('in greet');")"
expect_row 10 "$(row39 "#    7 :   writeln('still in greet')")"
expect_row 25 "#######################################"
for r in $(seq 5 25); do
  [ "$(row "$r" | cut -c40-)" = "" ] || fail "row $r reaches past column 39"
done
press s 12 "#>  11 :   writeln('first');"
press f 9 "$(row39 "#-------------------------------------")"
expect_row 10 "$(row39 "#| Specify desired action by pressing|")"
expect_row 14 "$(row39 "#| \`e' to erase existing break points|")"
expect_row 15 "$(row39 "#| \`b' to stop at an existing        |")"
expect_row 16 "$(row39 "#|     break point                   |")"
expect_row 17 "$(row39 "#| Any other key to leave this menu  |")"
expect_row 18 "$(row39 "#=====================================")"
press q 10 "$(row39 "#    7 :   writeln('still in greet')")"
expect_row 18 "$(row39 "#   18 :   writeln('last')")"
press h 10 "$(row39 "#  | Press \`o' to execute operating  |")"
expect_row 9 "$(row39 "#  -----------------------------------")"
expect_row 12 "$(row39 "#> | \`b' to  bypass  procedure  and  |")"
expect_row 17 "$(row39 "#  | Press any key to clear screen.  |")"
expect_row 18 "$(row39 "#  ===================================")"
for r in $(seq 5 25); do
  [ "$(row "$r" | cut -c40-)" = "" ] || fail "row $r reaches past column 39 with a pop-up"
done
press q 10 "$(row39 "#    7 :   writeln('still in greet')")"
expect_row 12 "$(row39 "#>  11 :   writeln('first');")"
# The menu's questions leave room for their answers on the 40-column message line.
press f 9 "$(row39 "#-------------------------------------")"
press b 8 "$(row39 "# Stop at a break point? (y/n) ")"
press y 8 "$(row39 "# No break points are set.")"
wait_gone "Specify desired"
press f 9 "$(row39 "#-------------------------------------")"
press a 8 "$(row39 "# Stop at a new break point? (y/n) ")"
press y 8 "$(row39 "# Break point line number: ")"
keys 1 2 3 4 5 6 7
wait_row 8 "$(row39 "# Stop at line no. 1234567? (y/n) ")"
keys n
wait_gone "Specify desired"
press x 10 "#    7 :"
finish 5
