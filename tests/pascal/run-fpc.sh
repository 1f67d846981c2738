#!/usr/bin/env bash
# The differential run: compiles one Pascal case with Free Pascal in ISO mode, with 16-bit
# integers, runs it as run-case.sh runs the zuvu-pc build and compares with the same expected
# standard output and status. Skipped (status 77) when fpc is not installed or when the case
# has a note saying why Free Pascal prints something else.
#   run-fpc.sh CASE_DIR
# ZUVU_RECORD=1 writes stdout and status from fpc's run instead, and shows the difference.
set -u
case_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ -f "$case_dir/note" ]; then
  echo "not compared with fpc: $(cat "$case_dir/note")"
  exit 77
fi
if ! command -v fpc >/dev/null; then
  echo "fpc is not installed (Debian package fp-compiler): differential run skipped"
  exit 77
fi

run_dir=$(mktemp -d)
trap 'rm -rf "$run_dir"' EXIT
mkdir "$run_dir/build" "$run_dir/run"
# integer is 16-bit on this machine: smallint in fpc, inserted after the program heading.
perl -0777 -pe 's/\A(\s*program[^;]*;)/$1 type integer = smallint; const maxint = 32767;/i' \
  "$case_dir/prog.pas" >"$run_dir/build/prog.pas"
# timeout kills its whole process group, so the compiler proper dies with the fpc driver
# (fpc 3.2.2 can hang, e.g. on label 0).
if ! (cd "$run_dir/build" && timeout -k 5 60 fpc -Miso -Cr -v0 -FE. prog.pas >compile.log 2>&1); then
  echo "fpc did not compile the program:"
  head -40 "$run_dir/build/compile.log"
  exit 1
fi
[ -d "$case_dir/files" ] && cp -r "$case_dir/files/." "$run_dir/run/"
args=
[ -f "$case_dir/args" ] && args=$(cat "$case_dir/args")
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"
cd "$run_dir/run"
# Free Pascal keeps unnamed files in /tmp under names drawn from a clock-seeded generator, so
# two programs started in the same second clobber each other's files: runs take turns.
# shellcheck disable=SC2086
flock "${TMPDIR:-/tmp}/zuvu-fpc-run.lock" \
  timeout -k 5 20 "$run_dir/build/prog" $args <"$input" >"$run_dir/stdout" 2>"$run_dir/stderr"
status=$?

# shellcheck source=expect.sh
. "$here/expect.sh"
if [ "${ZUVU_RECORD:-}" = 1 ]; then
  record_run "$case_dir" "$run_dir/stdout" "$status"
  exit 0
fi

fail=0
check_run "$case_dir" "$run_dir/stdout" "$status" " from fpc's" "$run_dir/stderr"
exit $fail
