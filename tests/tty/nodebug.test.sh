#!/usr/bin/env bash
# A program without source-line records gets the run-or-quit question: q quits with status 5,
# R (capital) runs it without the debugger.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/plain.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" plain.pcd

wait_for "There is no debugging information in the plain.pcd file."
expect_row 8 "  There is no debugging information in the plain.pcd file."
expect_row 9 "Enter \`r' (run full speed) or \`q' (quit):"
keys q
finish 5
[ -z "$(tr -d ' \n' < "$WORK/final.screen")" ] || fail "screen not cleared"

tm kill-server
# A server of its own: a new session on the socket of a server still shutting down can fail.
SOCKET=$WORK/tmux.second.socket
rm -f "$WORK/status"
start -- env LC_ALL=C "$ZUVU" plain.pcd
wait_for "There is no debugging information"
keys R
finish 0

expect_final_row 3 "no lines here"
exit 0
