#!/usr/bin/env bash
# Input and Output redirected: the debugger still works on the terminal while the program
# writes its file; nothing of the program's output reaches the screen.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- sh -c "LC_ALL=C '$ZUVU' steps.pcd < /dev/null > out"

wait_for "Pascal Source Program Window:"
press s 12 "#>  11 :   writeln('first');"
press b 13 "#>  12 :   greet;"
press b 14 "#>  13 :   i := 1;"
[ -z "$(row 1)$(row 2)$(row 3)$(row 4)" ] || fail "program output on the screen"
grep -qx "still in greet" "$WORK/out" || fail "the output file lacks the call's lines"
press f 10 "#    7 :   writeln('still in greet')| Specify"
press r 8 "# Run full speed? (y/n)"
keys y
finish 0
"$ZUVU" /d- "$WORK/steps.pcd" < /dev/null | tail -n 7 > "$WORK/expected"
tail -n 7 "$WORK/out" | cmp - "$WORK/expected" || fail "the output file differs"
