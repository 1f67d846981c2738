#!/usr/bin/env bash
# A signal that ends the run saves what the program wrote to its Pascal files first, as a
# normal end does: a pipe that closes early, and (without the debugger) an interrupt, terminate
# or hang-up, whether the program waits for input or computes. The process then ends by the
# signal.
#   signals.test.sh ZUVU_BINARY BUILD_DIR
set -u
zuvu=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/logger.pcd" "$work"/
cd "$work"
fail=0
expect() {  # NAME ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1: got '$2', expected '$3'"
    fail=1
  fi
}
# The log holds the lines 1 to n, each 7 bytes, with nothing cut: prints n.
whole_lines() {
  local size lines
  size=$(wc -c <log)
  lines=$((size / 7))
  if [ $((lines * 7)) != "$size" ] || [ "$(tail -n 1 log | tr -d ' ')" != "$lines" ]; then
    echo "cut at $size bytes"
  else
    echo "$lines"
  fi
}

# The log's last lines are still in its buffer when the program goes on to write to Output
# without end and the pipe closes: they must not be lost with the process.
rm -f log
echo 2 | timeout 20 "$zuvu" /d- logger.pcd 2>err | head -1 >/dev/null
statuses=("${PIPESTATUS[@]}")
expect "closing pipe: status" "${statuses[1]}" 141
expect "closing pipe: no message" "$(cat err)" ""
expect "closing pipe: log" "$(whole_lines)" 2000

# Waiting for input (a pipe that stays open) or computing without end: the signal ends the run
# at once, with every line in the log.
for sig in INT TERM HUP; do
  number=$(kill -l "$sig")
  rm -f log
  timeout --preserve-status -s "$sig" 1 "$zuvu" /d- logger.pcd < <(exec sleep 5) >/dev/null 2>err
  expect "SIG$sig while reading: status" $? $((128 + number))
  expect "SIG$sig while reading: log" "$(whole_lines)" 2000
  rm -f log
  echo 1 | timeout --preserve-status -s "$sig" 1 "$zuvu" /d- logger.pcd >/dev/null 2>err
  expect "SIG$sig while computing: status" $? $((128 + number))
  expect "SIG$sig while computing: log" "$(whole_lines)" 2000
  expect "SIG$sig: no message" "$(cat err)" ""
done

exit $fail
