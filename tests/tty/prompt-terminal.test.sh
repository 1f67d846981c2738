#!/usr/bin/env bash
# The key o with Input and Output redirected: the prompt reads its lines from the terminal and
# writes there, so the data file is not run as commands and the output file holds the program's
# output only. Keys typed while the prompt is coming are dropped; Ctrl-D leaves the prompt and
# the program still reads all of its input.
source "$(dirname "$0")/lib.sh"
EXAMPLES=$HERE/../../examples
cp "$EXAMPLES/sortlist.pcd" "$EXAMPLES/numbers.txt" "$WORK/"
start -- sh -c "LC_ALL=C '$ZUVU' sortlist.pcd < numbers.txt > out.txt"

wait_for "Pascal Source Program Window:"
press s 9 "#>  11 :   new(head);"
press s 10 "#>  12 :   n := 0; read(n);"
keys o
keys "touch typed-ahead" Enter  # during the pause before the prompt
wait_for "Enter one or more system commands at the prompt:"
wait_for "?>"
keys "echo shown-on-the-terminal" Enter
wait_for "shown-on-the-terminal"
keys C-d
wait_for "Pascal Source Program Window:"
expect_row 10 "#>  12 :   n := 0; read(n);"
[ ! -e "$WORK/typed-ahead" ] || fail "a key typed before the prompt ran as a command"
[ ! -e "$WORK/42" ] && [ ! -e "$WORK/19" ] || fail "the data file reached the shell"
keys o
wait_for "?>"
keys exit Enter
wait_for "Pascal Source Program Window:"
press f 10 "#>  12 :   n := 0; read(n);"
press r 8 "# Run full speed? (y/n)"
keys y
finish 0
grep -q "Enter one or more\|Type \`exit'\|?>\|shown-on-the-terminal" "$WORK/out.txt" &&
  fail "the prompt wrote into the program's output file"
grep -qx "   -40    -3     7     7    19    42   256  1000" "$WORK/out.txt" ||
  fail "the program did not read all of its input: $(tail -n 2 "$WORK/out.txt")"
exit 0
