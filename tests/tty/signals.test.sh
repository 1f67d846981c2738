#!/usr/bin/env bash
# Signals: a suspend gives the terminal back and the continue redraws the debugger; a resize
# redraws it; Ctrl-C ends the run by the signal with the terminal restored.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" steps.pcd

wait_for "Pascal Source Program Window:"
press s 12 "#>  11 :   writeln('first');"
tty=$(tm display -p -t t '#{pane_tty}')
shell=$(tm display -p -t t '#{pane_pid}')
pid=$(cut -d" " -f1 "/proc/$shell/task/$shell/children")
# The environment wrapper execs zuvu, so the shell's child is zuvu itself.
[ -n "$pid" ] || fail "no zuvu process"
stty -a -F "$tty" > "$WORK/stty.waiting"

# The window's shell runs without job control, so its process group is orphaned and the kernel
# does not stop it: the suspend handler still gives the terminal back and the continue that
# follows it redraws the screen over whatever was written meanwhile.
printf '\033[H\033[2Jscribbled over\n' > "$tty"
wait_for "scribbled over"
kill -TSTP "$pid"
wait_for "Pascal Source Program Window:"
wait_row 12 "#>  11 :   writeln('first');"
screen | grep -q "scribbled" && fail "not redrawn after the suspend"
stty -a -F "$tty" > "$WORK/stty.again"
diff "$WORK/stty.waiting" "$WORK/stty.again" >&2 || fail "the debugger's modes were not taken again"
printf '\033[H\033[2Jscribbled once more\n' > "$tty"
kill -CONT "$pid"
wait_for "Pascal Source Program Window:"
screen | grep -q "scribbled" && fail "not redrawn after a continue"
press s 13 "#>  12 :   greet;"

printf '\033[H\033[2Jscribbled again\n' > "$tty"
wait_for "scribbled again"
tm resize-window -t t -x 100 -y 30
wait_gone "scribbled again"
wait_row 13 "#>  12 :   greet;"
tm resize-window -t t -x 80 -y 25
until [ "$(stty size -F "$tty")" = "25 80" ]; do sleep 0.05; done
printf '\033[H\033[2Jscribbled at last\n' > "$tty"
kill -WINCH "$pid"
wait_gone "scribbled at last"
wait_row 13 "#>  12 :   greet;"

keys C-c
finish 130
# The frame is taken away at the end; the program's output stays.
grep -q "Pascal Source" "$WORK/final.screen" && fail "the debugger frame is still on the screen"
exit 0
