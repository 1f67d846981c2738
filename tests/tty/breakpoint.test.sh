#!/usr/bin/env bash
# A break point set through the menu (f, a, y, line number, Enter, y): the program runs without
# the marker and stops with the marker on that line; x then ends the run with status 5.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program Window:"
press f 9 "#>   6 :   writeln('in greet');     ---------"
expect_at 9 37 "------------------------------------------#"
expect_at 10 37 "| Specify desired action by pressing     |#"
expect_at 16 37 "| Any other key to leave this menu       |#"
expect_at 17 37 "==========================================#"
expect_row 18 "#   18 :   writeln('last')     "
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
press 1 8 "# Enter the new break point line number: 1"
press 6 8 "# Enter the new break point line number: 16"
press Enter 8 "# Stop at line no. 16? (y/n) "
# y: the box goes, the run starts and stops at line 16 after the first loop line.
keys y
wait_row 17 "#>  16 :     i := i + 1"
expect_row 1 "still in greet"
expect_row 2 "loop 1"
expect_row 10 "#    7 :   writeln('still in greet')"
screen | grep -q "Specify desired" && fail "the menu box is still on the screen"
# The one-shot stop line is used up: b, y runs to the break points, which stop at 16 again.
press f 10 "#    7 :   writeln('still in greet')| Specify"
press b 8 "# Stop at an existing break point? (y/n)"
keys y
wait_for "loop 2"
wait_row 17 "#>  16 :"
press x 17 "#>  16 :"
finish 5
