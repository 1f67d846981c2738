#!/usr/bin/env bash
# A program reading a line of its Input from the terminal while the debugger is on: what is
# typed is echoed in the program output area and the program gets it.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/echo.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" echo.pcd

wait_for "Pascal Source Program Window:"
press s 9 "#>   4 :   writeln('name?');"
press s 10 "#>   5 :   while not eoln do begin"
expect_row 1 "name?"
# The first read takes a line from the terminal: type it, echoed by the terminal as usual.
press s 11 "#>   6 :     read(c);"
sleep 0.2
keys "typed" Enter
wait_row 2 "typed"
press s 12 "#>   7 :     write(c)"
press f 12 "#>   7 :     write(c) "
press r 8 "# Run full speed? (y/n)"
keys y
finish 0
# The t was written while stepping, before the screen was cleared; the rest followed at the
# program's cursor.
[[ "$(final_row 3)" == " yped"* ]] || fail "the program did not write back what was typed"
exit 0
