#!/usr/bin/env bash
# Stepping backwards through the run record (arguments ZUVU BUILD_DIR ZUVU_PC): the key p takes
# back the line that ran last and shows the store as it was, r goes back to the break point hit
# before, s goes forward again by replaying the record, so the output is written once.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/back.pas" <<'PAS'
program back(output);
var total, k: integer;
begin
  total := 0;
  for k := 1 to 3 do
    total := total + k * 10;
  writeln('total ', total:1);
  total := 99;
  writeln('done')
end.
PAS
(cd "$WORK" && "$PC" back.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" /r back.pcd
total_is() {
  press v 12 "#  |   total: integer = $1"
  press v 9 "#    1 : program back(output);"
}

wait_for "Pascal Source Program"
# Nothing before the first line.
keys p
wait_for "The oldest line recorded: nothing before it."
wait_gone "The oldest line recorded"
# A break point at line 6, then its next two hits: each stops after the line ran.
press f 10 "#    2 : var total, k: integer;     | Specify desired action by pressing"
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
press 6 8 "# Enter the new break point line number: 6"
press Enter 8 "# Stop at line no. 6? (y/n) "
press y 14 "#>   6 :     total := total + k * 10;"
total_is 10
# On to the next hit: the one at k = 2 is where the run stands, so k = 3's.
press f 10 "#    2 : var total, k: integer;     | Specify"
press b 8 "# Stop at an existing break point? (y/n)"
keys y
wait_gone "Specify desired action"
total_is 60
# Back to the hits before, the one passed over included: the store as it was then.
press r 14 "#>   6 :"
total_is 30
keys r
total_is 10
# Forward again: the record replays up to the present.
keys s
total_is 30
keys s
total_is 60
# Live again: line 7 writes, line 8 sets total; back over the assignment shows the old value.
press s 15 "#>   7 :   writeln('total ', total:1);"
expect_row 1 "total 60"
press s 16 "#>   8 :   total := 99;"
total_is 99
press p 15 "#>   7 :"
total_is 60
press s 16 "#>   8 :"
total_is 99
# The lines replayed wrote nothing again: the output is the run's, once.
keys s
wait_row 2 "done"
expect_row 1 "total 60"
[ -z "$(row 3)" ] || fail "more output than the run wrote: $(row 3)"
finish 0
