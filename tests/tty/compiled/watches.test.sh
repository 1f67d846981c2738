#!/usr/bin/env bash
# The key w on a compiled program (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): watches added by
# their variable paths, evaluated again at each stop while an array element changes; on 80 x 25
# they show in the box, and d deletes one.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/squares.pas" <<'PAS'
program squares(output);
var a: array [1..4] of integer;
    i: integer;
begin
  for i := 1 to 4 do
    a[i] := i * i;
  writeln(a[4])
end.
PAS
(cd "$WORK" && "$PC" squares.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" /u- squares.pcd

wait_for "Pascal Source Program"
press s 13 "#>   5 :   for i := 1 to 4 do"
press s 14 "#>   6 :     a[i] := i * i;"
press s 14 "#>   6 :     a[i] := i * i;"
press w 10 "#  | Watches:"
expect_row 11 "#  | No watches yet.   "
expect_row 8 "# \`a' adds a watch, \`d' deletes one; Esc or \`w' closes."
press a 8 "# Watch: "
keys -l 'a[i]'
wait_row 8 "# Watch: a[i] "
keys Enter
wait_row 11 "#  | 1  a[i] = 0   "
press a 8 "# Watch: "
keys -l 'a'
keys Enter
wait_row 12 "#  | 2  a = (1, 4, 0, 0)   "
press a 8 "# Watch: "
keys -l 'nosuch'
keys Enter
wait_row 13 "#  | 3  nosuch: unknown name nosuch   "
press d 8 "# Delete watch number: "
keys 3
wait_row 13 "#  |                                                                         |#"
press Escape 14 "#>   6 :     a[i] := i * i;                                                   #"
# One more step: a[3] has its value, and i moved on.
press s 14 "#>   6 :     a[i] := i * i;"
press w 11 "#  | 1  a[i] = 0   "
expect_row 12 "#  | 2  a = (1, 4, 9, 0)   "
press Escape 14 "#>   6 :"
press s 14 "#>   6 :"
press w 12 "#  | 2  a = (1, 4, 9, 16)   "
# After the loop the index is out of the array's bounds.
expect_row 11 "#  | 1  a[i]: index 5 out of 1..4   "
press w 14 "#>   6 :"
press x 14 "#>   6 :"
finish 5
