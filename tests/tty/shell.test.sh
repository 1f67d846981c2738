#!/usr/bin/env bash
# A shell command run by the program (standard procedure sys) while debugging: its output shows
# on the normal terminal, then the screen is cleared and the debugger redrawn.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/shell.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" shell.pcd

wait_for "Pascal Source Program Window:"
press s 9 "#>   3 :   status := sys("
wait_for "shell-42"
wait_gone "shell-42"
wait_for "Pascal Source Program Window:"
expect_row 9 "#>   3 :   status := sys("
press s 10 "#>   4 :   writeln('after ', status:1)"
press s 11 "#>   5 : end."
expect_row 1 "after 0"
finish 0
