#!/usr/bin/env bash
# A source that is no longer the compiled text (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): its
# checksum differs, so the window shows the line records of the p-code file as without symbols,
# never lines of another text.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/edited.pas" <<'PAS'
program edited(output);
{ a comment }
begin
  writeln('one');
  writeln('two')
end.
PAS
(cd "$WORK" && "$PC" edited.pas) || fail "zuvu-pc did not compile the program"
sed -i 's/a comment/an edited comment/' "$WORK/edited.pas"
start -- env LC_ALL=C "$ZUVU" edited.pcd

wait_for "Pascal Source Program"
expect_row 9 "#>   4 :   writeln('one');"
expect_row 10 "#    5 :   writeln('two')"
[ "$(row 11)" = "#$(printf '%77s' '')#" ] || fail "row 11 is not empty"
screen | grep -q "comment" && fail "a line of the edited source is shown"
press s 9 "#>   4 :   writeln('one');"
press s 10 "#>   5 :   writeln('two')"
# The last line ran: the program ends with its own status.
finish 0
