#!/usr/bin/env bash
# The key c inside three nested calls (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): the active
# procedures innermost first with the line each stands at, from the dynamic links; and the key v
# there, with the variables of each enclosing procedure through the static links (a var
# parameter followed to its variable).
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/nest.pas" <<'PAS'
program nest(output);
var count: integer;

procedure outer(a: integer);

  procedure middle(var b: integer);

    procedure inner(c: char);
    begin
      count := count + a + b + ord(c)
    end;

  begin
    inner('x')
  end;

begin
  middle(a)
end;

begin
  count := 0;
  outer(5);
  writeln(count)
end.
PAS
(cd "$WORK" && "$PC" nest.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" nest.pcd

wait_for "Pascal Source Program"
press s 21 "#>  22 :   count := 0;"
press s 22 "#>  23 :   outer(5);"
press s 17 "#>  18 :   middle(a)"
press s 13 "#>  14 :     inner('x')"
press c 10 "#  | Call stack, innermost first:"
expect_row 8 "# Arrows choose; Enter shows its variables; Esc or \`c' closes."
expect_row 11 "#  |> 1  procedure inner                line 10                              |#"
expect_row 12 "#  |  2  procedure middle               line 14                              |#"
expect_row 13 "#> |  3  procedure outer                line 18                              |#"
expect_row 14 "#  |  4  program nest                   line 23                              |#"
expect_row 15 "#  |                                                                         |#"
press Escape 13 "#>  14 :     inner('x')"
press v 11 "#  | procedure inner:"
expect_row 12 "#  |   c: char = 'x'"
expect_row 14 "#  | procedure middle:"
expect_row 15 "#  |   var b: integer = 5"
expect_row 17 "#  | procedure outer:"
expect_row 18 "#  |   a: integer = 5"
expect_row 20 "#  | program nest:"
expect_row 21 "#  |   count: integer = 0"
press Escape 13 "#>  14 :     inner('x')"
# Back in the program the stack is the program alone.
press s 11 "#>  10 :       count := count + a + b + ord(c)"
press c 11 "#> |> 1  program nest                   line 24"
expect_row 12 "#  |                                                                         |#"
press Escape 11 "#>  10 :"
press x 11 "#>  10 :"
finish 5
