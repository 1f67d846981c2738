#!/usr/bin/env bash
# The key v on a compiled program (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): the variables of
# the procedure that runs and of the program, with their types and values read from the right
# frame of a recursive procedure at two depths; the help window names the new keys.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/down.pas" <<'PAS'
program down(output);
var total: integer;

procedure down(n: integer);
var twice: integer;
begin
  twice := n * 2;
  if n > 1 then
    down(n - 1);
  total := total + twice
end;

begin
  total := 0;
  down(3);
  writeln(total)
end.
PAS
(cd "$WORK" && "$PC" down.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" down.pcd

wait_for "Pascal Source Program"
press h 10 "#    2 : var total: integer;               | Press \`o' to execute operating  |#"
expect_row 15 "#    7 :   twice := n * 2;                 | reset break points.             |#"
expect_row 16 "#    8 :   if n > 1 then                   | \`v' variables; \`w' watches;     |#"
expect_row 17 "#    9 :     down(n - 1);                  | \`c' calls; \`e' stop at errors.  |#"
expect_row 19 "#   11 : end;                              | Press any key to clear screen.  |#"
press q 15 "#    7 :   twice := n * 2;                                                    #"
expect_row 21 "#>  13 : begin"
press s 22 "#>  14 :   total := 0;"
press s 22 "#>  15 :   down(3);"
press s 14 "#>   7 :   twice := n * 2;"
# Depth 1: n is 3.
press v 10 "#  | Variables:"
expect_row 8 "# Arrows, PgUp and PgDn scroll; \`=' sets a value; Esc or \`v' closes."
expect_row 9 "#  ------------------------------------------------------------------------"
expect_row 11 "#  | procedure down:                                                         |#"
expect_row 12 "#  |   n: integer = 3                                                        |#"
expect_row 13 "#  |   twice: integer = 6                                                    |#"
expect_row 15 "#  | program down:"
expect_row 16 "#  |   total: integer = 0"
expect_row 24 "#  ======================================================================="
# Esc closes the box and the window is whole again; nothing ran.
press Escape 12 "#    5 : var twice: integer;                                                  #"
expect_row 14 "#>   7 :   twice := n * 2;                                                    #"
expect_row 8 "#                                                                             #"
press s 15 "#>   8 :   if n > 1 then"
press s 16 "#>   9 :     down(n - 1);"
press s 14 "#>   7 :   twice := n * 2;"
# Depth 2: this frame's n and twice, the program's total unchanged; the key v also closes.
press v 12 "#  |   n: integer = 2"
expect_row 13 "#  |   twice: integer = 4"
expect_row 16 "#  |   total: integer = 0"
press v 14 "#>   7 :   twice := n * 2;"
# The call stack: both activations of down, innermost first, and the program; the outer
# activation chosen shows its own n and twice.
press c 10 "#  | Call stack, innermost first:"
expect_row 11 "#  |> 1  procedure down                 line 8"
expect_row 12 "#  |  2  procedure down                 line 9"
expect_row 13 "#  |  3  program down                   line 15"
expect_row 14 "#> |                                                                         |#"
press Down 12 "#  |> 2  procedure down                 line 9"
press Enter 10 "#  | Variables of frame 2:"
expect_row 12 "#  |   n: integer = 3"
expect_row 13 "#  |   twice: integer = 6"
press Escape 12 "#  |> 2  procedure down                 line 9"
press End 13 "#  |> 3  program down                   line 15"
press Enter 10 "#  | Variables of frame 3:"
expect_row 11 "#  | program down:"
expect_row 12 "#  |   total: integer = 0"
press v 13 "#  |> 3  program down"
press c 14 "#>   7 :   twice := n * 2;"
press x 14 "#>   7 :"
finish 5
