#!/usr/bin/env bash
# The shipped example with a procedure and a function: the key b runs a line with its calls
# through without stopping inside them; the key s steps into them. The marker shows the line
# that ran last.
source "$(dirname "$0")/lib.sh"
cp "$HERE/../../examples/squares.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" squares.pcd

wait_for "Pascal Source Program Window:"
expect_row 9 "#>   9 :   square := n * n"
press s 11 "#>  18 :   total := 0;"
press s 12 "#>  19 :   for i := 1 to 5 do begin"
press b 13 "#>  20 :     show(i);"
expect_row 1 " 1 squared is   1"
press b 14 "#>  21 :     total := total + square(i)"
press s 13 "#>  20 :     show(i);"
press s 10 "#>  14 :   writeln(n:2, ' squared is ', square(n):3)"
press s 9 "#>   9 :   square := n * n"
expect_row 2 " 2 squared is"
press x 9 "#>   9 :"
finish 5
