#!/usr/bin/env bash
# A UTF-8 line record (zuvu-pc, arguments ZUVU BUILD_DIR ZUVU_PC): without the source file the
# window shows the p-code file's line records, and those that are valid UTF-8 are drawn as UTF-8
# too; a record that is not (Latin-1 bytes) shows its bytes as code page 437 glyphs, as ever.
source "$(dirname "$0")/../lib.sh"
PC=$(realpath "$3")
export LC_ALL=C.UTF-8
printf "program u(output);\nbegin\n  writeln('Grüße, café');\n  writeln('日本語 ok');\n  writeln('caf\351')\nend.\n" > "$WORK/u.pas"
(cd "$WORK" && "$PC" u.pas) || fail "zuvu-pc did not compile the program"
rm "$WORK/u.pas"
width() { row "$1" | wc -L; }
start -- env LC_ALL=C.UTF-8 "$ZUVU" u.pcd

wait_for "Pascal Source Program"
expect_row 9 "▒■   3 :   writeln('Grüße, café');   "
expect_row 10 "▒    4 :   writeln('日本語 ok');   "
expect_row 11 "▒    5 :   writeln('cafΘ')   "
for r in 9 10 11; do
  [ "$(width $r)" = 79 ] || fail "row $r is $(width $r) columns wide"
done
keys x
finish 5
