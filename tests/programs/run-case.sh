#!/usr/bin/env bash
# Runs one program case through the real executable and compares what it printed.
#   run-case.sh ZUVU CASE_DIR
# A case folder holds prog.pcd and optionally:
#   args     the command line after the executable (default: /d- prog.pcd), split on blanks
#   stdin    standard input (default: empty)
#   stdout   expected standard output (default: empty)
#   stderr   expected standard error (default: empty)
#   status   expected exit status (default: 0)
#   files/   files copied into the run folder before the run
#   setup    a bash script run in the run folder before the run, with ZUVU_BUILD set to the build
#            folder (to link child programs built there); it fails the case by exiting non-zero
#   check    a bash script run in the run folder afterwards; it fails the case by exiting non-zero
#   unprivileged  (empty) run as the user nobody when the runner is root, so that file modes hold
# ZUVU_RECORD=1 rewrites stdout, stderr and status from this run and shows the difference.
set -u
# Unprintable bytes in reports show as the screen shows them, which depends on the locale: the
# expected outputs are those of the C locale.
export LC_ALL=C
zuvu=$1
case_dir=$(cd "$2" && pwd)
run_dir=$(mktemp -d)
trap 'chmod -R u+w "$run_dir" 2>/dev/null; rm -rf "$run_dir"' EXIT

cp "$case_dir/prog.pcd" "$run_dir/"
[ -d "$case_dir/files" ] && cp -r "$case_dir/files/." "$run_dir/"
args="/d- prog.pcd"
[ -f "$case_dir/args" ] && args=$(cat "$case_dir/args")
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"

cd "$run_dir"
if [ -f "$case_dir/setup" ] && ! ZUVU_BUILD=$(cd "$(dirname "$zuvu")" && pwd) bash "$case_dir/setup"; then
  echo "setup failed"
  exit 1
fi
as_user=()
if [ -f "$case_dir/unprivileged" ] && [ "$(id -u)" = 0 ]; then
  chmod 755 "$run_dir"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# shellcheck disable=SC2086
timeout 20 "${as_user[@]}" "$zuvu" $args <"$input" >"$run_dir/.stdout" 2>"$run_dir/.stderr"
status=$?

if [ "${ZUVU_RECORD:-}" = 1 ]; then
  for f in stdout stderr; do
    if [ -s "$run_dir/.$f" ] || [ -f "$case_dir/$f" ]; then
      diff -u "$case_dir/$f" "$run_dir/.$f" 2>/dev/null
      cp "$run_dir/.$f" "$case_dir/$f"
    fi
  done
  echo "$status" >"$case_dir/status"
  exit 0
fi

fail=0
expect_status=0
[ -f "$case_dir/status" ] && expect_status=$(cat "$case_dir/status")
if [ "$status" != "$expect_status" ]; then
  echo "exit status $status, expected $expect_status"
  fail=1
fi
for f in stdout stderr; do
  expected=/dev/null
  [ -f "$case_dir/$f" ] && expected="$case_dir/$f"
  if ! cmp -s "$expected" "$run_dir/.$f"; then
    echo "$f differs:"
    diff -u "$expected" "$run_dir/.$f" | head -40
    fail=1
  fi
done
if [ -f "$case_dir/check" ] && ! bash "$case_dir/check"; then
  echo "check failed"
  fail=1
fi
exit $fail
