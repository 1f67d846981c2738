#!/usr/bin/env bash
# A storm of resize, suspend and continue signals while the debugger waits at a line: every
# resume is acted on before the wait blocks again, so afterwards the terminal is in exactly the
# debugger's modes (stty -a as before the storm) and the keys still work.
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

# The window's shell has no job control, so the kernel does not stop zuvu: each suspend only
# gives the terminal back, and the continue after it must take it again.
for round in $(seq 1000); do
  kill -WINCH "$pid"
  kill -TSTP "$pid"
  kill -CONT "$pid"
done
sleep 0.5
wait_row 12 "#>  11 :   writeln('first');"
stty -a -F "$tty" > "$WORK/stty.storm"
diff "$WORK/stty.waiting" "$WORK/stty.storm" >&2 || fail "the storm left the terminal out of the debugger's modes"
press s 13 "#>  12 :   greet;"
keys x
finish 5
exit 0
