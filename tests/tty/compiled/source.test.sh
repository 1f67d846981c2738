#!/usr/bin/env bash
# The whole source (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): the symbols name the .pas and its
# checksum; found beside the p-code file, every line of it is shown, comments, blank lines and
# declarations included, with the marker on the line that ran.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
cat > "$WORK/commented.pas" <<'PAS'
program commented(output);
{ A comment before the declarations. }

var n: integer;   (* and one after *)

begin
  { the body }
  n := 1;

  writeln(n)
end.
PAS
(cd "$WORK" && "$PC" commented.pas) || fail "zuvu-pc did not compile the program"
blank() { printf '#%77s#' ''; }
start -- env LC_ALL=C "$ZUVU" commented.pcd

wait_for "Pascal Source Program"
expect_row 9 "#    1 : program commented(output);                                           #"
expect_row 10 "#    2 : { A comment before the declarations. }                               #"
expect_row 11 "#    3 :                                                                      #"
expect_row 12 "#    4 : var n: integer;   (* and one after *)                                #"
expect_row 14 "#>   6 : begin                                                                #"
expect_row 15 "#    7 :   { the body }                                                       #"
expect_row 16 "#    8 :   n := 1;                                                            #"
expect_row 17 "#    9 :                                                                      #"
expect_row 18 "#   10 :   writeln(n)                                                         #"
expect_row 19 "#   11 : end.                                                                 #"
[ "$(row 20)" = "$(blank)" ] || fail "row 20 after the file's end is not blank"
[ "$(row 24)" = "$(blank)" ] || fail "row 24 after the file's end is not blank"
press s 16 "#>   8 :   n := 1;"
press s 18 "#>  10 :   writeln(n)"
expect_row 16 "#    8 :   n := 1;"
expect_row 17 "#    9 :        "
# The last line ran: the program ends with its own status.
finish 0
