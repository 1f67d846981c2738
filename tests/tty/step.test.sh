#!/usr/bin/env bash
# Stepping through a program in a UTF-8 terminal: the frame and marker in their code page 437
# shapes, the program's output kept on rows 1-3, the final screen held and cleared at the end.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- env LC_ALL=C.UTF-8 "$ZUVU" steps.pcd

wait_for "Pascal Source Program Window:"
expect_row 5 "▒▒Zuvu Pascal Source-Level Debugger▒▒▒"
expect_row 6 "▒ Press \`s' to step; \`b' to bypass calls; \`h' to see the help window."
expect_row 9 "▒■   6 :   writeln('in greet');"
expect_row 10 "▒    7 :   writeln('still in greet')"
expect_row 25 "▒▒▒▒▒▒▒▒▒▒"
line=$(row 9)
export LC_ALL=C.UTF-8
[ "${line:78:1}" = "▒" ] && [ ${#line} -eq 79 ] || fail "row 9 does not end with the frame at column 79"

# output_rows A B: rows 1 and 2 hold the last two lines written, the cursor's row 3 and row 4
# are blank: whenever the cursor reaches row 4 the area scrolls up a line. Checked only while
# the marker stands on a line that writes nothing, since the marked line runs on at once.
output_rows() {
  expect_row 1 "$1"
  expect_row 2 "$2"
  [ -z "$(row 3)$(row 4)" ] || fail "rows 3-4 are not blank"
}

press s 12 "▒■  11 :   writeln('first');"
press s 13 "▒■  12 :   greet;"
expect_row 1 "first"
press s 9 "▒■   6 :   writeln('in greet');"
press s 10 "▒■   7 :   writeln('still in greet')"
press s 11 "▒■   8 : end;"
output_rows "in greet" "still in greet"
press s 14 "▒■  13 :   i := 1;"
press s 15 "▒■  14 :   while i <= 3 do begin"
press s 16 "▒■  15 :     writeln('loop ', i:1);"
press s 17 "▒■  16 :     i := i + 1"
output_rows "still in greet" "loop 1"
expect_row 5 "▒▒Zuvu Pascal Source-Level Debugger"
# The loop jumps back behind line 14's mark, so only lines 15 and 16 stop again.
for i in 2 3; do
  press s 16 "▒■  15 :"
  press s 17 "▒■  16 :"
  output_rows "loop $((i - 1))" "loop $i"
done
press s 18 "▒■  18 :   writeln('last')"
press s 19 "▒■  19 : end."
output_rows "loop 3" "last"
# hlt: the last screen stays two seconds, then the screen is cleared.
finish 0
[ -z "$(tr -d ' \n' < "$WORK/final.screen")" ] || fail "screen not cleared at the end"
exit 0
