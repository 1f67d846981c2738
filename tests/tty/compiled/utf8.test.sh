#!/usr/bin/env bash
# UTF-8 source lines in a UTF-8 locale (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): drawn as
# their characters, one column each and two for East Asian wide ones, so the frame stays at
# column 79; a control byte in a line shows as its glyph and never reaches the terminal. Once
# from the whole source, once from the p-code file's line records.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
export LC_ALL=C.UTF-8
printf "program u(output);\n{ \033[31mred\033[0m is a control sequence }\nbegin\n  writeln('Grüße, café');\n  writeln('日本語 ok')\nend.\n" > "$WORK/u.pas"
(cd "$WORK" && "$PC" u.pas) || fail "zuvu-pc did not compile the program"
width() { row "$1" | wc -L; }
start -- env LC_ALL=C.UTF-8 "$ZUVU" u.pcd

wait_for "Pascal Source Program"
expect_row 10 "▒    2 : { ←[31mred←[0m is a control sequence }   "
expect_row 11 "▒■   3 : begin   "
expect_row 12 "▒    4 :   writeln('Grüße, café');   "
expect_row 13 "▒    5 :   writeln('日本語 ok')   "
for r in 10 12 13; do
  [ "$(width $r)" = 79 ] || fail "row $r is $(width $r) columns wide"
  [[ "$(row $r)" == *"  ▒" ]] || fail "row $r does not end with the frame at column 79"
done
screen | grep -q "red is" && fail "the escape sequence reached the terminal"
press s 12 "▒■   4 :"
press s 13 "▒■   5 :   writeln('日本語 ok')   "
finish 0
