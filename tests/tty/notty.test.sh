#!/usr/bin/env bash
# Without a terminal (no controlling terminal at all) the debugger says so in one line on
# standard error and the program runs as with "/d-"; a screen smaller than 40 x 25 does the same.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/steps.pcd" "$WORK/"
cd "$WORK"
status=0
setsid -w "$ZUVU" steps.pcd > out 2> err < /dev/null || status=$?
[ "$status" = 0 ] || fail "status $status without a terminal"
[ "$(cat err)" = 'The debugger needs a terminal; "/d-" runs the program without it.' ] ||
  fail "standard error: $(cat err)"
"$ZUVU" /d- steps.pcd > expected < /dev/null
cmp out expected || fail "the output differs from a run with /d-"

start 20 -- sh -c "'$ZUVU' steps.pcd 2> err"
finish 0
[ "$(cat err)" = "The debugger needs a screen of at least 40 columns and 25 rows; running without it." ] ||
  fail "standard error: $(cat err)"
grep -q "Pascal Source" "$WORK/final.screen" && fail "the debugger screen was drawn"
grep -q "^last" "$WORK/final.screen" || fail "the program did not run"
exit 0
