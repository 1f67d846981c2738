#!/usr/bin/env bash
# The boxes on the 40-column screen (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): whole inside the
# frame, with hints short enough for its message line; closing one leaves no trace of it.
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
COLUMNS_WIDE=60 start -- env LC_ALL=C "$ZUVU" nest.pcd

wait_for "Pascal Source Program"
press s 21 "#>  22 :"
press s 22 "#>  23 :"
press s 17 "#>  18 :"
press s 13 "#>  14 :"
press c 10 "#| Call stack:                       |#"
expect_row 8 "# Enter: its variables; Esc closes.   #"
expect_row 9 "#-------------------------------------#"
expect_row 11 "#|> 1  procedure inner   line 10     |#"
expect_row 14 "#|  4  program nest      line 23     |#"
expect_row 24 "#=====================================#"
press Escape 13 "#>  14 :     inner('x')               #"
expect_row 8 "#                                     #"
press v 12 "#|   c: char = 'x'                   |#"
expect_row 15 "#|   var b: integer = 5              |#"
press v 13 "#>  14 :     inner('x')               #"
press w 10 "#| Watches:                          |#"
expect_row 8 "# \`a' add, \`d' delete; Esc closes.    #"
press Escape 13 "#>  14 :"
for r in $(seq 5 25); do
  [ "$(row "$r" | cut -c40-)" = "" ] || fail "row $r reaches past column 39"
done
keys x
finish 5
