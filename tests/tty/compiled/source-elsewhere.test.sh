#!/usr/bin/env bash
# The whole source found at the path the symbols record (zuvu-pc, arguments ZUVU BUILD_DIR
# ZUVU_PC), when the p-code file was moved away from it; a name with a blank in it.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
mkdir "$WORK/src dir" "$WORK/run"
cat > "$WORK/src dir/two lines.pas" <<'PAS'
program two(output);
{ the whole file }
begin
  writeln('one');
  writeln('two')
end.
PAS
(cd "$WORK/src dir" && "$PC" "two lines.pas") || fail "zuvu-pc did not compile the program"
mv "$WORK/src dir/two lines.pcd" "$WORK/run/two.pcd"
start -- env LC_ALL=C "$ZUVU" run/two.pcd

wait_for "Pascal Source Program"
expect_row 9 "#    1 : program two(output);"
expect_row 10 "#    2 : { the whole file }"
expect_row 11 "#>   3 : begin"
expect_row 12 "#    4 :   writeln('one');"
press s 12 "#>   4 :   writeln('one');"
press s 13 "#>   5 :   writeln('two')"
# The last line ran: the program ends with its own status.
finish 0
