#!/usr/bin/env bash
# UTF-8 source lines under LANG=C (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): the screen cannot
# show them, so each byte is its ASCII stand-in as before, and the frame stays at column 79.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
printf "program u(output);\n{ \033[31mred\033[0m is a control sequence }\nbegin\n  writeln('Grüße, café');\n  writeln('日本語 ok')\nend.\n" > "$WORK/u.pas"
(cd "$WORK" && "$PC" u.pas) || fail "zuvu-pc did not compile the program"
start -- env -u LC_ALL -u LC_CTYPE LANG=C "$ZUVU" u.pcd

wait_for "Pascal Source Program"
expect_row 10 "#    2 : { ?[31mred?[0m is a control sequence }                               #"
expect_row 11 "#>   3 : begin                                                                #"
expect_row 12 "#    4 :   writeln('Gr????e, caf??');                                         #"
expect_row 13 "#    5 :   writeln('????????? ok')                                            #"
press s 12 "#>   4 :"
press s 13 "#>   5 :"
finish 0
