#!/usr/bin/env bash
# Break points in a compiled program (debug symbols): the start marks the main program's begin;
# a break point on a line without code (a procedure's end;) moves to the next line with code and
# the menu says so; one after the last line with code is refused; and a break point stops only
# at the start of its line's first statement, not in the loop body later on the same line.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/ends.pas" <<'PAS'
program ends(output);
var n: integer;

procedure greet;
begin
  writeln('hello')
end;

begin
  greet;
  for n := 1 to 3 do write(n:2);
  writeln
end.
PAS
(cd "$WORK" && "$PC" ends.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" ends.pcd

wait_for "Pascal Source Program Window:"
expect_row 17 "#>   9 : begin"
expect_row 14 "#    6 :   writeln('hello')"

# Line 7 (end;) has no code: the break point goes to line 10.
press f 10 "#    2 : var n: integer;         "
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
press 7 8 "# Enter the new break point line number: 7"
press Enter 8 "# Break point set at line 10 (the next line with code)"
wait_row 8 "# Stop at line no. 10? (y/n) "
press n 17 "#>   9 : begin     "

# Line 14 is past the last line with code: refused, and the menu waits for another choice.
press f 10 "#    2 : var n: integer;         "
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
press 1 8 "# Enter the new break point line number: 1"
press 4 8 "# Enter the new break point line number: 14"
press Enter 8 "# No line from 14 on has code; no break point set."
press q 10 "#    2 : var n: integer;                                                      #"

# A break point on line 11 stops at the start of the for statement, once.
press f 10 "#    2 : var n: integer;         "
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
press 1 8 "# Enter the new break point line number: 1"
press 1 8 "# Enter the new break point line number: 11"
press Enter 8 "# Stop at line no. 11? (y/n) "
keys y
wait_row 19 "#>  11 :   for n := 1 to 3 do write(n:2);"
expect_row 1 "hello"
# On to the break points (10 and 11): the loop body, later on line 11, is no stop.
press f 10 "#    2 : var n: integer;         "
press b 8 "# Stop at an existing break point? (y/n)"
keys y
wait_row 2 " 1 2 3"
finish 0
