#!/usr/bin/env bash
# A terminal larger than 80 x 25 is used whole: on 120 x 40 the frame spans columns 1-119, the
# program output area has rows 1-7, the titles rows 8-10, the message line row 11, the source
# window rows 12-39 and the bottom edge row 40.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
frame119() { printf '%0.s#' $(seq 119); }
COLUMNS_WIDE=120 start 40 -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program"
expect_row 8 "##Zuvu Pascal Source-Level Debugger###"
[ "$(row 8)" = "##Zuvu Pascal Source-Level Debugger$(printf '%0.s#' $(seq 84))" ] ||
  fail "title row 8 does not span columns 1-119"
expect_row 9 "# Press \`s' to step;"
expect_row 10 "##Pascal Source Program Window:###"
[ "$(row 11)" = "#$(printf '%117s' '')#" ] || fail "message line 11 is not blank inside the frame"
expect_row 12 "#>   6 :   writeln('in greet');"
expect_row 22 "#   19 : end."
[ "$(row 23)" = "#$(printf '%117s' '')#" ] || fail "empty window row 23"
[ "$(row 39)" = "#$(printf '%117s' '')#" ] || fail "window row 28 (screen row 39)"
[ "$(row 40)" = "$(frame119)" ] || fail "bottom edge on row 40"
for r in $(seq 8 40); do
  [ "$(row "$r" | cut -c120-)" = "" ] || fail "row $r reaches column 120"
done

# The output area has seven rows: the program's lines stay in rows 1-7 and scroll there.
declare -A rows_of=([6]=12 [7]=13 [8]=14 [11]=15 [12]=16 [13]=17 [14]=18 [15]=19 [16]=20 [18]=21)
for line in 11 12 6 7 8 13 14 15 16 15 16 15 16 18; do
  press s "${rows_of[$line]}" "$(printf '#> %3d :' "$line")"
done
# As rows 1-3 of 4 on 25 rows: the text on rows 1-5, the cursor on row 6, row 7 blank.
[ "$(row 1)" = "still in greet" ] || fail "the output area does not use its rows"
[ "$(row 5)" = "last" ] || fail "the program's output is not on rows 1-5"
[ -z "$(row 6)$(row 7)" ] || fail "rows 6-7 of the output area are not blank"
keys x
finish 5

