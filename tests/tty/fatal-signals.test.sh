#!/usr/bin/env bash
# kill -TERM, -HUP, -USR1 and -XCPU during a debug session: the run ends by the signal, and the
# terminal (its stty settings, the scroll region) is as it was before.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"

for signal in TERM HUP USR1 XCPU; do
  # A server of its own for each round: a new session on the socket of a server that is still
  # shutting down fails now and then ("server exited unexpectedly").
  SOCKET=$WORK/tmux.$signal.socket
  rm -f "$WORK/status" "$WORK/stty.before" "$WORK/stty.after"
  start -- env LC_ALL=C "$ZUVU" steps.pcd
  wait_for "Pascal Source Program Window:"
  press s 12 "#>  11 :   writeln('first');"
  shell=$(tm display -p -t t '#{pane_pid}')
  pid=$(cut -d" " -f1 "/proc/$shell/task/$shell/children")
  [ -n "$pid" ] || fail "no zuvu process"
  kill -"$signal" "$pid"
  finish $((128 + $(kill -l "$signal")))
  grep -q "Pascal Source" "$WORK/final.screen" && fail "SIG$signal: the frame is still on the screen"
  tm kill-server
done
exit 0
