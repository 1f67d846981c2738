#!/usr/bin/env bash
# The key b over a procedure call: the call runs without a stop and the next stop is the line
# after it; later calls are bypassed too until s. ASCII stand-ins outside a UTF-8 locale.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program Window:"
expect_row 5 "##Zuvu Pascal Source-Level Debugger###"
expect_row 9 "#>   6 :   writeln('in greet');"
press s 12 "#>  11 :   writeln('first');"
press b 13 "#>  12 :   greet;"
press b 14 "#>  13 :   i := 1;"
expect_row 1 "in greet"
expect_row 2 "still in greet"
expect_row 11 "#    8 : end;"
press s 15 "#>  14 :"
press x 15 "#>  14 :"
finish 5
