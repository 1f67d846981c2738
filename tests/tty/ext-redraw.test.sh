#!/usr/bin/env bash
# An external program that scrolls the whole terminal while the debugger runs: afterwards the
# debugger's frame and source window are drawn again, the marker moves on, and the child saw no
# descriptor of the interpreter's but the machine memory (the terminal is not leaked).
#   ext-redraw.test.sh ZUVU BUILD_DIR
set -u
zuvu=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
run=$(mktemp -d)
sock=zuvu-ext-redraw-$$
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$run"' EXIT
cp "$here/ext-redraw.pcd" "$run/prog.pcd"
ln -s "$build/tests/children/ext-scroll" "$run/ext-scroll"
tmux -L "$sock" new-session -d -x 80 -y 25 -c "$run" \
  "$zuvu prog.pcd; echo \$? >status; sleep 30"

screen() { tmux -L "$sock" capture-pane -p -t 0; }
fail() {
  echo "$1"
  screen
  exit 1
}
# Waits until the rows a..b of the screen show the text.
wait_for() {
  for _ in $(seq 100); do
    screen | sed -n "$2,$3p" | grep -qF "$1" && return 0
    sleep 0.1
  done
  fail "never showed: $1"
}

wait_for "3 :   writeln('before');" 9 24
tmux -L "$sock" send-keys -t 0 s  # runs line 3
wait_for before 1 4
tmux -L "$sock" send-keys -t 0 s  # runs line 4, the child
for _ in $(seq 100); do
  shown=$(screen)
  sed -n '9,24p' <<<"$shown" | grep -q "[^ ] 4 :   n := scroll;" &&
    ! sed -n '5,25p' <<<"$shown" | grep -qF "child line" && break
  sleep 0.1
done
# The marker (any non-blank) stands in column 2, just before the line number.
sed -n '9,24p' <<<"$shown" | grep -q "[^ ] 4 :   n := scroll;" ||
  fail "source window not redrawn with the marker on line 4"
sed -n '5,25p' <<<"$shown" | grep -qF "child line" && fail "child output left in the window"
sed -n 7p <<<"$shown" | grep -qF "Pascal Source Program Window:" || fail "frame not redrawn"
sed -n '9,24p' <<<"$shown" | grep -qF "3 :   writeln('before');" || fail "source not redrawn"
tmux -L "$sock" send-keys -t 0 s  # runs line 5
wait_for "descriptors 0" 1 4
tmux -L "$sock" send-keys -t 0 s
for _ in $(seq 100); do
  [ -s "$run/status" ] && break
  sleep 0.1
done
[ "$(cat "$run/status" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$run/status" 2>/dev/null)"
echo ok
