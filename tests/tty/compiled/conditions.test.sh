#!/usr/bin/env bash
# Break points with a condition and with a count, given by the menu's key c, and a watch that
# stops the run when its value changes (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): a bad
# condition is refused with its reason, a condition on the loop counter stops at its value
# only, a count at its hit, and the watch after the line that changed the element.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
menu() { press f 10 "#    2 : var i, sum: integer;       | Specify"; }
# add_break_point LINE: set, not run to.
add_break_point() {
  menu
  press a 8 "# Stop at a new break point? (y/n)"
  press y 8 "# Enter the new break point line number: "
  keys "$1" Enter
  press n 8 "#      "
}
# stop_when LINE TEXT: the menu's key c, the rule typed after the question.
stop_when() {
  menu
  press c 8 "# Break point at line: "
  keys "$1" Enter
  wait_row 8 "# Stop when (a condition, or a count: 3 >=3 %3): "
  [ -z "$2" ] || keys -l "$2"
  keys Enter
}
run_to_break_points() {
  menu
  press b 8 "# Stop at an existing break point? (y/n)"
  keys y
}
# tests/dap/programs/total.pas: line 7 adds i (1..5) to sum, line 8 keeps it in a[i].
cp "$(dirname "$0")/../../dap/programs/total.pas" "$WORK/"
(cd "$WORK" && "$PC" total.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" /u- total.pcd

wait_for "Pascal Source Program Window:"
press f 16 "#    8 :     a[i] := sum            | \`c' to give one a condition or count   |#"
press Escape 12 "$(marked "  4")"
add_break_point 7
# A condition that does not parse is refused, the break point left as it was.
stop_when 7 'i = '
wait_row 8 "# bad condition i =: operand expected at the end"
wait_gone "bad condition"
stop_when 7 'i = 3'
wait_gone "Specify desired"
# To the break point: it stops once, when i is 3 (line 7 has then run).
run_to_break_points
wait_row 15 "$(marked "  7")"
press v 10 "#  | Variables:"
expect_row 12 "#  |   i: integer = 3"
expect_row 13 "#  |   sum: integer = 6"
press Escape 15 "$(marked "  7")"
# A count instead: the empty answer removes the condition, then every second hit from now.
stop_when 7 ''
wait_gone "Specify desired"
stop_when 7 '%2'
wait_gone "Specify desired"
run_to_break_points
wait_row 15 "$(marked "  7")"
press v 10 "#  | Variables:"
expect_row 12 "#  |   i: integer = 5"
press Escape 15 "$(marked "  7")"
keys x
finish 5

# Again, with a watch on a[4] that stops on change; the break point's condition never holds.
tm kill-session -t t
rm -f "$WORK/status"
start -- env LC_ALL=C "$ZUVU" /u- total.pcd
wait_for "Pascal Source Program Window:"
press w 10 "#  | Watches:"
press a 8 "# Watch: "
keys -l 'a[4]'
keys Enter
wait_row 11 "#  | 1  a[4] = 0   "
# With a watch set, the box names the key s.
press Escape 12 "$(marked "  4")"
press w 8 "# \`a' adds, \`d' deletes, \`s' stops on change; Esc or \`w' closes."
press s 8 "# Stop on change of watch number: "
keys 1
wait_row 11 "#  | 1  a[4] = 0  (stop on change)"
press Escape 12 "$(marked "  4")"
add_break_point 7
stop_when 7 'i > 5'
wait_gone "Specify desired"
run_to_break_points
# Line 8 changed a[4] (i = 4): it is marked, the values on the message line.
wait_row 8 "# a[4] changed from 0 to 10"
expect_row 16 "$(marked "  8")"
press v 10 "#  | Variables:"
expect_row 12 "#  |   i: integer = 5"
press Escape 16 "$(marked "  8")"
keys x
finish 5
