#!/usr/bin/env bash
# Compiles one Pascal case with zuvu-pc, runs it with zuvu /d- and compares what it printed.
#   run-case.sh ZUVU_PC ZUVU CASE_DIR
# A case folder holds prog.pas and optionally:
#   stdin    standard input (default: empty)
#   stdout   expected standard output of the program: the interpreter's banner and the lines up
#            to and including "Working..." and the empty line after it are left out, and the
#            register dump line of a run-time error reads "pc = <registers>"
#   stderr   expected standard error (compared only when the file exists: the line naming the
#            source line of a run-time error)
#   args     the program's arguments after the .pcd, split on blanks
#   status   expected exit status (default: 0)
#   files/   files copied into the run folder before the run
#   check    a bash script run in the run folder afterwards; it fails the case by exiting non-zero
#   note     why Free Pascal prints something else (read by run-fpc.sh)
#   pending  why the compiler does not pass the case yet: the case is skipped
# ZUVU_RECORD=1 rewrites stdout, status and an existing stderr from this run and shows the
# difference in stdout.
set -u
pc=$1
zuvu=$2
case_dir=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if [ -f "$case_dir/pending" ] && [ "${ZUVU_RECORD:-}" != 1 ]; then
  echo "pending: $(cat "$case_dir/pending")"
  exit 77
fi

run_dir=$(mktemp -d)
trap 'chmod -R u+w "$run_dir" 2>/dev/null; rm -rf "$run_dir"' EXIT
cp "$case_dir/prog.pas" "$run_dir/"
[ -d "$case_dir/files" ] && cp -r "$case_dir/files/." "$run_dir/"
args=
[ -f "$case_dir/args" ] && args=$(cat "$case_dir/args")
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"

cd "$run_dir"
if ! timeout 20 "$pc" prog.pas -o prog.pcd >.compile 2>&1; then
  echo "zuvu-pc did not compile the program:"
  head -40 .compile
  exit 1
fi
# shellcheck disable=SC2086
timeout 20 "$zuvu" /d- prog.pcd $args <"$input" >.raw 2>.stderr
status=$?
bash "$here/strip-preamble.sh" <.raw >.stdout

# shellcheck source=expect.sh
. "$here/expect.sh"
if [ "${ZUVU_RECORD:-}" = 1 ]; then
  record_run "$case_dir" .stdout "$status"
  [ -f "$case_dir/stderr" ] && cp .stderr "$case_dir/stderr"
  exit 0
fi

fail=0
check_run "$case_dir" .stdout "$status"
if [ -f "$case_dir/stderr" ] && ! cmp -s "$case_dir/stderr" .stderr; then
  echo "stderr differs:"
  diff -u "$case_dir/stderr" .stderr | head -20
  fail=1
fi
if [ -f "$case_dir/check" ] && ! bash "$case_dir/check"; then
  echo "check failed"
  fail=1
fi
exit $fail
