#!/usr/bin/env bash
# The key o: the operating-system prompt on a cleared screen, a command run from it, "exit" back
# to the redrawn debugger at the same line.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program Window:"
press s 12 "#>  11 :   writeln('first');"
keys o
wait_for "Enter one or more system commands at the prompt:"
wait_for "?>"
screen | grep -q "Pascal Source" && fail "the screen was not cleared for the prompt"
keys "echo made-by-the-shell" Enter
wait_for "made-by-the-shell"
keys "exit" Enter
wait_for "Pascal Source Program Window:"
expect_row 12 "#>  11 :   writeln('first');"
expect_row 5 "##Zuvu Pascal Source-Level Debugger"
screen | grep -q "made-by-the-shell" && fail "the prompt's screen was not cleared"
press s 13 "#>  12 :   greet;"
press x 13 "#>  12 :   greet;"
finish 5
