#!/usr/bin/env bash
# Ctrl-D at the o prompt leaves the prompt only: the program then still reads its Input from the
# same terminal, which the prompt's end of input did not end.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/echo.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" echo.pcd

wait_for "Pascal Source Program Window:"
press s 9 "#>   4 :   writeln('name?');"
keys o
wait_for "?>"
keys C-d
wait_for "Pascal Source Program Window:"
expect_row 9 "#>   4 :   writeln('name?');"
press s 10 "#>   5 :   while not eoln do begin"
press s 11 "#>   6 :     read(c);"
sleep 0.2
keys "typed" Enter
wait_row 2 "typed"
press s 12 "#>   7 :     write(c)"
press f 12 "#>   7 :     write(c) "
press r 8 "# Run full speed? (y/n)"
keys y
finish 0
# As in input.test.sh: the t was written while stepping, the rest at the program's cursor.
[[ "$(final_row 3)" == " yped"* ]] || fail "the program did not read its line after the prompt: $(final_row 3)"
exit 0
