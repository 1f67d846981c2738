#!/usr/bin/env bash
# A program compiled by zuvu-pc and debugged (arguments ZUVU BUILD_DIR ZUVU_PC): the window
# shows the .pas file's own lines from the p-code's line records, and three steps move the
# marker over three source lines, into a procedure and back, with the program's output above.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/steps.pas" <<'PAS'
program steps(output);
var i: integer;
procedure hello;
begin
	writeln('hello from a procedure')
end;
begin
  i := 6 * 7;
  hello;
  writeln('i is ', i:1)
end.
PAS
(cd "$WORK" && "$PC" steps.pas) || fail "zuvu-pc did not compile the program"
start -- env LC_ALL=C "$ZUVU" steps.pcd
wait_for "Pascal Source Program Window:"
# The source's lines on window rows 1.. (screen rows 9..), the main body's first line marked;
# the procedure's line keeps its tab (eight blanks on the screen).
at() { printf '#>%4d :' "$1"; }
expect_at 9 3 "   1 : program steps(output);"
expect_at 13 3 "   5 :         writeln('hello from a procedure')"
expect_at 16 3 "   8 :   i := 6 * 7;"
press s 16 "$(at 8)   i := 6 * 7;"
press s 17 "$(at 9)   hello;"
press s 13 "$(at 5)"
press s 18 "$(at 10)   writeln('i is ', i:1)"
wait_for "hello from a procedure"
keys s
wait_for "i is 42"
finish 0
exit 0
