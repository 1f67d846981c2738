#!/usr/bin/env bash
# A terminal of 40 to 79 columns gets the 40-column screen: the frame ends at column 39, source
# lines are cut before it, and the pop-ups laid out for 80 columns are cut there too.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
# row39 TEXT: TEXT padded to column 38, the frame at 39.
row39() { printf '%-38s#' "$1"; }
COLUMNS_WIDE=60 start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program"
expect_row 5 "##Zuvu Pascal Source-Level Debugger###"
expect_row 6 "# Press \`s' to step; \`b' to bypass cal#"
expect_row 9 "$(row39 "#>   6 :   writeln('in greet');")"
expect_row 10 "$(row39 "#    7 :   writeln('still in greet')")"
expect_row 25 "#######################################"
for r in $(seq 5 25); do
  [ "$(row "$r" | cut -c40-)" = "" ] || fail "row $r reaches past column 39"
done
press s 12 "#>  11 :   writeln('first');"
press f 10 "$(row39 "#    7 :   writeln('still in greet')| ")"
expect_row 9 "$(row39 "#    6 :   writeln('in greet');     --")"
expect_row 17 "$(row39 "#   16 :     i := i + 1             ==")"
press q 10 "$(row39 "#    7 :   writeln('still in greet')")"
press x 10 "#    7 :"
finish 5
