#!/usr/bin/env bash
# Undefined values in the v box (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): a file with symbols
# under the debugger checks them by default; a variable never assigned reads "undefined", a
# record or array partly assigned shows which parts are; the load of one stops the run there.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/undef.pas" <<'PAS'
program undef(output);
type pair = record a, b: integer end;
var r: pair; count: integer; v: array [1..3] of integer;
begin
  r.a := 1; v[2] := 20;
  writeln(count)
end.
PAS
(cd "$WORK" && "$PC" undef.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" undef.pcd

wait_for "Pascal Source Program"
press s 13 "#>   5 :   r.a := 1; v[2] := 20;"
# The load of count stops the run at its report; the v box shows the program's variables.
press s 1 "Undefined value."
press v 10 "#  | Variables:"
expect_row 11 "#  | program undef:   "
expect_row 12 "#  |   r: pair = (a: 1, b: undefined)   "
expect_row 13 "#  |   count: integer = undefined   "
expect_row 14 "#> |   v: array [1..3] of integer = (undefined, 20, undefined)   "
