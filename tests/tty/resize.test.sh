#!/usr/bin/env bash
# A resize from 80 x 25 to 120 x 40 lays the screen out again in the whole terminal, keeping the
# window's lines and its marker; back on 80 x 25 the debugger's rows are as they were.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
frame119() { printf '%0.s#' $(seq 119); }
start -- env LC_ALL=C "$ZUVU" steps.pcd
wait_for "Pascal Source Program"
press s 12 "#>  11 :   writeln('first');"
press s 13 "#>  12 :   greet;"
before=$(screen | sed -n '5,25p')
tm resize-window -t t -x 120 -y 40
wait_row 40 "$(frame119)"
expect_row 8 "##Zuvu Pascal Source-Level Debugger###"
expect_row 16 "#>  12 :   greet;"
expect_row 12 "#    6 :   writeln('in greet');"
tm resize-window -t t -x 80 -y 25
wait_row 25 "$(printf '%0.s#' $(seq 79))"
wait_row 13 "#>  12 :   greet;"
[ "$(screen | sed -n '5,25p')" = "$before" ] || fail "80 x 25 after the resizes differs from before"
press s 9 "#>   6 :   writeln('in greet');"
keys x
finish 5
