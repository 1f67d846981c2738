#!/usr/bin/env bash
# The math library is opened at a program's first call of one of its functions, not at every
# start; one that cannot be opened ends the run with a line saying so and status 1.
#   math-library.test.sh ZUVU_BINARY BUILD_DIR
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

printf 'q\n hlt\nq\n' >empty.pcd
# writeln(sqrt(2.0):10:4)
printf 'l1\n ent 0 l2\n ent 1 l3\n ldcr 2\n csp         sqt\n ldci 10\n ldci 4\n lao 42
 csp         wrr\n lao 42\n csp         wln\n retp 0\nl2=5\nl3=8\nq\n mst 0\n cup 0 l1\n hlt\nq\n' >sqrt.pcd

# The dynamic linker names every library it loads. The sanitizers' runtime needs the library
# itself, so under them only the program that calls it is checked.
loads() { LD_DEBUG=files "$zuvu" /q /d- "$1" 2>&1 >/dev/null | grep -c 'file=libm\.so'; }
[ "$(loads sqrt.pcd)" -gt 0 ] && called=loaded || called="not loaded"
expect "a program that calls sqrt loads it" "$called" loaded
expect "sqrt(2.0)" "$("$zuvu" /q /d- sqrt.pcd 2>&1; echo "status $?")" $'     1.414\nstatus 0'
ldd "$zuvu" | grep -q 'libasan' && exit $fail
expect "an empty program does not load it" "$(loads empty.pcd)" 0

# A library of that name that is no library, found first through LD_LIBRARY_PATH.
mkdir broken && : >broken/libm.so.6
out=$(LD_LIBRARY_PATH=$work/broken "$zuvu" /q /d- sqrt.pcd 2>&1; echo "status $?")
case $out in
  "zuvu: cannot use the math library libm.so.6: $work/broken/libm.so.6: "*$'\nstatus 1') echo "ok   unusable library" ;;
  *) echo "FAIL unusable library: got '$out'"; fail=1 ;;
esac
# An empty program runs as before: nothing asked for the library.
expect "empty program beside it" "$(LD_LIBRARY_PATH=$work/broken "$zuvu" /q /d- empty.pcd 2>&1; echo "status $?")" \
  "status 0"
exit $fail
