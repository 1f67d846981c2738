#!/usr/bin/env bash
# A run-time error in a p-code file without debug symbols ends the debugger at once, as it always
# did: the report over the program output area, the frame erased, status 1. The whole final
# 80 x 25 screen is compared.
source "$(dirname "$0")/lib.sh"
cp "$PROGRAMS/range.pcd" "$WORK/"
start -- env LC_ALL=C "$ZUVU" range.pcd

wait_for "Pascal Source Program Window:"
press f 10 "#    6 :   for i := 1 to 10 do a[i] | Specify"
press a 8 "# Stop at a new break point? (y/n)"
press y 8 "# Enter the new break point line number: "
press 9 8 "# Enter the new break point line number: 9"
press Enter 8 "# Stop at line no. 9? (y/n) "
# y: the run goes to line 9, which fails.
keys y
finish 1
{
  echo "Integer value out of range."
  echo "P-code file source line: 9"
  echo "pc = 40     sp = 12    mp = 0      np = 1281   ep = 15     p = 0     q = 1522"
  for _ in $(seq 4 25); do echo; done
} > "$WORK/expected.screen"
diff "$WORK/expected.screen" "$WORK/final.screen" >&2 || fail "the final screen differs"
