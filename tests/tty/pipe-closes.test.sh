#!/usr/bin/env bash
# Debugging while standard output goes into a pipe that closes early (zuvu prog.pcd | head -1):
# the next write ends the run by SIGPIPE, as it ends any filter, and the terminal is restored.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
start -- bash -c "LC_ALL=C '$ZUVU' steps.pcd | head -1 > head.out; exit \${PIPESTATUS[0]}"

wait_for "Pascal Source Program Window:"
# Step until a write of the program meets the closed pipe.
for _ in $(seq 1 40); do
  [ -f "$WORK/status" ] && break
  keys s
  sleep 0.25
done
finish 141
[ -z "$(cat "$WORK/head.out")" ] || fail "head did not get the banner's first, empty line"
grep -q "Pascal Source" "$WORK/final.screen" && fail "the debugger frame is still on the screen"
exit 0
