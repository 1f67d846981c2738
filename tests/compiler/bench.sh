#!/usr/bin/env bash
# The benchmark programs compiled by zuvu-pc against the hand-written p-code beside them: the
# same output, and no more instructions, written or executed, except where ISO's meaning costs
# code the hand-written files leave out (listed below with the reason).
# usage: bench.sh ZUVU-PC ZUVU ZUVU-COUNT SOURCE-DIR
set -u
pc=$1 zuvu=$2 count=$3 src=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
# Where the compiled program may be larger, and why:
#   fib:   `(s + fib(20)) mod 10007`: a recursive function's result has no range the compiler
#          can bound, so ISO's correction of a negative remainder stays (three instructions; the
#          hand-written file uses the machine's mod, and still executes more).
#   reals: write(r:12:8) needs the fixed-point routine (the machine writes "%g").
declare -A static_exempt=([fib]=1 [reals]=1)
declare -A executed_exempt=([reals]=1)
for b in fib loops reals sieve sort; do
  "$pc" "$src/bench/$b.pas" -o "$work/$b.pcd" || { echo "FAIL $b does not compile"; fail=1; continue; }
  mine=$("$zuvu" /d- "$work/$b.pcd" 2>&1 | tail -1 | tr -d ' ')
  theirs=$("$zuvu" /d- "$src/bench/$b.pcd" 2>&1 | tail -1 | tr -d ' ')
  [ "$mine" = "$theirs" ] || { echo "FAIL $b prints $mine, not $theirs"; fail=1; }
  s_mine=$(grep -c '^ ' "$work/$b.pcd")
  s_theirs=$(grep -c '^ ' "$src/bench/$b.pcd")
  e_mine=$("$count" "$work/$b.pcd" 2>&1 >/dev/null | grep -o '[0-9]*' | tail -1)
  e_theirs=$("$count" "$src/bench/$b.pcd" 2>&1 >/dev/null | grep -o '[0-9]*' | tail -1)
  echo "$b: instructions $s_mine (hand-written $s_theirs), executed $e_mine ($e_theirs)"
  if [ -z "${static_exempt[$b]:-}" ] && [ "$s_mine" -gt "$s_theirs" ]; then
    echo "FAIL $b: more instructions than the hand-written p-code"; fail=1
  fi
  if [ -z "${executed_exempt[$b]:-}" ] && [ "$e_mine" -gt "$e_theirs" ]; then
    echo "FAIL $b: more executed instructions than the hand-written p-code"; fail=1
  fi
done
exit $fail
