#!/usr/bin/env bash
# The loader's number scans are bounded: a constant of millions of digits, or one without end
# from a named pipe, is a load error of its own, in little memory and at once. A read that
# fails is reported as that failure.
#   loader.test.sh ZUVU_BINARY BUILD_DIR
set -u
zuvu=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

# 20 MB of address space is far more than a run takes, and less than the digits would. The
# sanitizers reserve far more at start, so under them the run has no limit.
printf 'q\n hlt\nq\n' >empty.pcd
limit=20000
(ulimit -v $limit && "$zuvu" /d- empty.pcd >/dev/null 2>&1) || limit=unlimited

{
  printf ' ldcr '
  head -c 10000000 /dev/zero | tr '\0' 1
  printf '\nq\n hlt\nq\n'
} >digits.pcd
(ulimit -v $limit && exec "$zuvu" /d- digits.pcd) >out 2>err
expect "10 million digits: status" $? 1
expect "10 million digits: message" "$(tail -n 2 out | head -n 1)" "Number too long."
expect "10 million digits: only the load error on standard error" "$(cat err)" "zuvu: digits.pcd:1: number too long"

mkfifo endless.pcd
(printf ' ldci '; yes 1 | tr -d '\n') >endless.pcd 2>/dev/null &
writer=$!
(ulimit -v $limit && exec timeout 20 "$zuvu" /d- endless.pcd) >out 2>err
expect "digits without end: status" $? 1
expect "digits without end: message" "$(tail -n 2 out | head -n 1)" "Number too long."
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null

# A folder opens but fails to read; the message names that failure, not some later one.
mkdir folder.pcd
"$zuvu" /d- folder.pcd </dev/null >out 2>err
expect "a folder: status" $? 1
expect "a folder: message" "$(cat err)" "zuvu: folder.pcd: Is a directory"

exit $fail
