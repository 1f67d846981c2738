#!/usr/bin/env bash
# A p-code file longer than 32 KB: line records past byte 32,767 (whose 16-bit offsets wrap)
# still show their own lines, at the start and while stepping.
source "$(dirname "$0")/lib.sh"
{
  for i in $(seq 1 700); do
    printf 'i padding line %04d .............................................\n' "$i"
  done
  cat "$PROGRAMS/steps.pcd"
} > "$WORK/long.pcd"
[ "$(stat -c %s "$WORK/long.pcd")" -gt 40000 ] || fail "the generated file is too short"
start -- env LC_ALL=C "$ZUVU" long.pcd

wait_for "Pascal Source Program Window:"
expect_row 9 "#>   6 :   writeln('in greet');"
expect_row 13 "#   12 :   greet;"
expect_row 19 "#   19 : end."
press s 12 "#>  11 :   writeln('first');"
press b 13 "#>  12 :   greet;"
press b 14 "#>  13 :   i := 1;"
expect_row 2 "still in greet"
press x 14 "#>  13 :"
finish 5
