#!/usr/bin/env bash
# The program reads its Input from the terminal during a bypass: the terminal has the user's own
# modes for the read, so Backspace edits the line and the program gets the number as corrected;
# between lines a key still interrupts the bypass.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/double.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" double.pcd

wait_for "Pascal Source Program Window:"
press b 9 "#>   4 :   writeln('number?');"
expect_row 1 "number?"
press b 10 "#>   5 :   read(a);"
sleep 0.2
keys 4 3 BSpace 2 Enter
wait_row 2 "42"
press b 11 "#>   6 :   writeln(2 * a);"
wait_row 2 "84"  # the output area has scrolled up one line
press b 12 "#>   7 :   writeln('done')"
press s 13 "#>   8 : end."
keys s
finish 0
exit 0
