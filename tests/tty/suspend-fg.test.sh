#!/usr/bin/env bash
# Ctrl-Z and fg under a shell with job control: the suspend gives the terminal back exactly as
# it was (stty -a identical) with the frame gone and the whole screen scrolling again, fg brings
# the debugger back with its screen redrawn, and the session goes on and ends normally with the
# terminal restored.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
ROWS=25
cat > "$WORK/run.sh" <<SCRIPT
cd '$WORK'
trap : INT
stty -a > stty.before
set -m
LC_ALL=C '$ZUVU' steps.pcd
echo \$? > stopped
stty -a > stty.stopped
seq 201 230
read -r go
fg > /dev/null
echo \$? > status.tmp
stty -a > stty.after
mv status.tmp status
read -r go
seq 101 130
exec sleep 600
SCRIPT
tm new-session -d -x 80 -y 25 -s t "bash '$WORK/run.sh'"

wait_for "Pascal Source Program Window:"
press s 12 "#>  11 :   writeln('first');"
keys C-z
deadline=$((SECONDS + 10))
until [ -f "$WORK/stopped" ]; do
  [ $SECONDS -lt $deadline ] || fail "Ctrl-Z did not stop zuvu"
  sleep 0.05
done
sleep 0.2
[ "$(cat "$WORK/stopped")" = 148 ] || fail "zuvu did not stop by SIGTSTP (status $(cat "$WORK/stopped"))"
diff "$WORK/stty.before" "$WORK/stty.stopped" >&2 || fail "terminal settings differ while suspended"
wait_for 230
screen | grep -q "Pascal Source\|#####" && fail "the debugger's frame stayed under the shell"
last=$(screen | grep -n '^230$' | cut -d: -f1)
[ "$last" -ge 20 ] || fail "the scroll region was not reset on suspend (line 230 on row $last)"
keys Enter
wait_for "Pascal Source Program Window:"
wait_row 12 "#>  11 :   writeln('first');"
press s 13 "#>  12 :   greet;"
keys x
finish 5
exit 0
