#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a scratch copy of its seed corpus.
#   run-all.sh BUILD_DIR SECONDS
# Fails on the first finding; the crashing input is left in the scratch folder and named.
set -u
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
status=0

# The sandbox first: a program that runs a shell command and a child program and opens a file
# by an absolute name must leave no trace outside the run target's scratch folder.
if [ -x "$build/tests/fuzz/zuvu-fuzz-run" ]; then
  rm -f /tmp/zuvu-pwned-sys /tmp/zuvu-pwned-file
  probe=$(mktemp -d)
  (cd "$probe" && "$build/tests/fuzz/zuvu-fuzz-run" "$here/corpus/run/escape-attempts.pcd" \
     >/dev/null 2>&1)
  if [ -e /tmp/zuvu-pwned-sys ] || [ -e /tmp/zuvu-pwned-file ] || [ -n "$(ls -A "$probe")" ]; then
    echo "the fuzz sandbox let a program out"
    status=1
  fi
  rm -rf "$probe" /tmp/zuvu-pwned-sys /tmp/zuvu-pwned-file
fi

for exe in "$build"/tests/fuzz/zuvu-fuzz-*; do
  name=${exe##*/zuvu-fuzz-}
  work=$(mktemp -d)
  mkdir -p "$work/corpus"
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$work/corpus/"
  # The compiler's seeds are the tree's own Pascal programs: the corpus cases, the examples and
  # the benchmarks.
  if [ "$name" = compiler ]; then
    for prog in "$root"/tests/pascal/*/prog.pas; do
      case_dir=${prog%/prog.pas}
      cp "$prog" "$work/corpus/${case_dir##*/}.pas"
    done
    cp "$root"/examples/*.pas "$root"/examples/external/*.pas "$work/corpus/"
    for prog in "$root"/bench/*.pas; do cp "$prog" "$work/corpus/bench-${prog##*/}"; done
  fi
  budget=$seconds
  # The compiler's target runs on a shorter budget: CI's time goes to the machine's own targets.
  [ "$name" = compiler ] && [ "$budget" -gt 20 ] && budget=20
  echo "-- fuzz $name for ${budget}s"
  if ! (cd "$work" && "$exe" -max_total_time="$budget" -timeout=25 -rss_limit_mb=2048 \
          -print_final_stats=1 corpus >"$work/log" 2>&1); then
    tail -40 "$work/log"
    echo "fuzz target $name found a fault; inputs in $work"
    status=1
    continue
  fi
  grep -E 'stat::number_of_executed_units|Done' "$work/log" | tail -2
  rm -rf "$work"
done
exit $status
