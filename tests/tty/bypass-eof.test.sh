#!/usr/bin/env bash
# During a bypass, Ctrl-D at the terminal is the end of the program's Input, as the user's own
# modes make it, not a character the program reads.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/echo.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" echo.pcd

wait_for "Pascal Source Program Window:"
press b 9 "#>   4 :   writeln('name?');"
expect_row 1 "name?"
press b 10 "#>   5 :   while not eoln do begin"
# The read waits for the terminal; Ctrl-D ends Input there: the program reads a blank, and
# eoln is then true.
press b 11 "#>   6 :     read(c);"
sleep 0.2
keys C-d
press b 12 "#>   7 :     write(c)"
# The jump back goes past line 5's mark: the next stop is line 9.
press b 13 "#>   9 :   writeln('!')"
wait_row 2 " !"
keys s
finish 0
exit 0
