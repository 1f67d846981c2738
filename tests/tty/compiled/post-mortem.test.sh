#!/usr/bin/env bash
# A run-time error in a compiled program (debug symbols) stops the debugger at the error: the
# report above the frame, the cause on the message line, the marker on the failing line, v
# showing the values that caused it;
# x ends the run with the error's status 1. Under /f the key e asks for a stop at an error the
# run survives too, and Enter lets the run go on from there.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/scores.pas" <<'PAS'
program scores(output);
var a: array [1..10] of integer;
    i, total: integer;
begin
  total := 0;
  for i := 1 to 10 do a[i] := i * i;
  writeln('filled');
  i := 11;
  total := a[i];
  writeln('not reached')
end.
PAS
(cd "$WORK" && "$PC" scores.pas) || fail "zuvu-pc did not compile the program"

# Run to line 9, which fails.
to_line_9() {
  wait_for "Pascal Source Program Window:"
  press f 10 "#    2 : var a: array [1..10] of int| Specify"
  press a 8 "# Stop at a new break point? (y/n)"
  press y 8 "# Enter the new break point line number: "
  press 9 8 "# Enter the new break point line number: 9"
  press Enter 8 "# Stop at line no. 9? (y/n) "
  keys y
}

start -- env LC_ALL=C "$ZUVU" scores.pcd
to_line_9
wait_row 6 "# Run-time error: \`v', \`w', \`c' look; \`x' or Enter ends the run."
expect_row 8 "# scores.pas:9:14: run-time error: index 11 is outside 1..10 of a "
expect_row 1 "Integer value out of range."
expect_row 2 "P-code file source line: 9"
expect_row 3 "pc = 40     sp = 12    mp = 0      np = 1281   ep = 15     p = 0     q = 1522"
expect_row 17 "#>   9 :   total := a[i];"
press v 13 "#  |   i: integer = 11"
expect_row 14 "#  |   total: integer = 0"
press Escape 17 "#>   9 :   total := a[i];"
# Any other key shows the help; the stop goes on after it.
press h 10 "#    2 : var a: array [1..10] of integer;  | Press \`o' to execute operating  |#"
expect_row 17 "#>   9 :   total := a[i];                  | \`c' calls; \`e' stop at errors.  |#"
press q 17 "#>   9 :   total := a[i];                                                     #"
keys x
finish 1
expect_final_row 1 "Integer value out of range."
expect_final_row 5 ""

tm kill-server
SOCKET=$WORK/tmux.second.socket
rm -f "$WORK/status"
# (/u-: the element read past the array's end is then no second error.)
start -- env LC_ALL=C "$ZUVU" /f /u- scores.pcd
wait_for "Pascal Source Program Window:"
press e 8 "# The run will stop at every run-time error."
wait_row 8 "#                  "
to_line_9
wait_row 6 "# Run-time error: \`v', \`w', \`c' look; Enter goes on; \`x' leaves."
expect_row 8 "# scores.pas:9:14: run-time error: index 11 is outside 1..10 of a "
expect_row 17 "#>   9 :   total := a[i];"
# The rest of line 9 runs; the output goes on where the report began, as after any report.
press Enter 8 "#                   "
expect_row 6 "# Press \`s' to step; \`b' to bypass calls; \`h' to see the help window."
press s 18 "#>  10 :   writeln('not reached')"
wait_row 1 "not reached"
keys s
finish 0
