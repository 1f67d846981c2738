#!/usr/bin/env bash
# Long values in the variables box (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): an array of 40
# elements and an array of records go on over further lines, broken after commas, so the box
# shows them whole.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/big.pas" <<'PAS'
program big(output);
type pt = record x, y: integer; tag: char end;
var a: array [1..40] of integer;
    pts: array [1..6] of pt;
    i: integer;
begin
  for i := 1 to 40 do a[i] := i * 100;
  for i := 1 to 6 do begin pts[i].x := i; pts[i].y := -i; pts[i].tag := chr(64 + i) end;
  writeln(a[40])
end.
PAS
(cd "$WORK" && "$PC" big.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" /u- big.pcd

wait_for "Pascal Source Program"
# Run to line 8: the first loop has filled the array.
press f 10 "#    2 : type pt = record x, y: inte| Specify desired action by pressing"
keys a
wait_for "Stop at a new break point? (y/n)"
keys y
wait_for "Enter the new break point line number:"
keys 8 Enter
wait_for "Stop at line no. 8? (y/n)"
keys y
wait_row 16 "#>   8 :"
press v 10 "#  | Variables:"
expect_row 12 "#  |   a: array [1..40] of integer = (100, 200, 300, 400, 500, 600, 700,     |#"
expect_row 13 "#  |       800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800,   |#"
expect_row 14 "#  |       1900, 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900, |#"
expect_row 15 "#  |       3000, 3100, 3200, 3300, 3400, 3500, 3600, 3700, 3800, 3900, 4000) |#"
expect_row 16 "#> |   pts: array [1..6] of pt = ((x: "
expect_row 17 "#  |       tag: #0), (x: "
press Escape 16 "#>   8 :"
keys x
finish 5
