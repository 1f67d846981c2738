#!/usr/bin/env bash
# The differential run on random programs: pasgen writes COUNT programs from seeds FIRST,
# FIRST+1, ...; each is compiled by zuvu-pc and run by zuvu /d-, compiled by Free Pascal in ISO
# mode with range checks and 16-bit integers (as tests/pascal/run-fpc.sh does) and run, and the
# two outputs and exit statuses must be the same byte for byte. A mismatch prints its seed and
# the program (and is kept in OUT_DIR when given).
#   run.sh PASGEN ZUVU_PC ZUVU COUNT [FIRST [JOBS [OUT_DIR]]] [-- PASGEN_OPTIONS...]
# FIRST defaults to a seed from the clock, printed first so that a run can be repeated. A
# program that zuvu-pc refuses for a machine limit (instructions, store), that fills the
# machine's store when it runs, or that fpc refuses
# for one of its known faults is counted apart; any other refusal by either compiler is a
# mismatch. Exit status 1 on a mismatch.
# Skipped (status 77) when fpc is not installed.
set -u
args=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  args+=("$1")
  shift
done
[ "${1:-}" = -- ] && shift
options=("$@")
gen=$(realpath "${args[0]}") pc=$(realpath "${args[1]}") zuvu=$(realpath "${args[2]}")
count=${args[3]}
first=${args[4]:-$(date +%s%N | cut -c 7-15)}
first=$((10#$first))
jobs=${args[5]:-4}
keep=${args[6]:-}
if ! command -v fpc >/dev/null; then
  echo "fpc is not installed (Debian package fp-compiler): differential run skipped"
  exit 77
fi
[ -n "$keep" ] && mkdir -p "$keep"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "seeds $first..$((first + count - 1)) ${options[*]}"

# One seed: prints "ok", "skip" or the report of a mismatch.
one() {
  local seed=$1 dir=$work/$1
  mkdir -p "$dir/z" "$dir/f"
  "$gen" "$seed" "${options[@]}" >"$dir/z/prog.pas" || { echo "MISMATCH seed $seed: pasgen failed"; return; }
  # integer is 16-bit on this machine: smallint in fpc, inserted after the program heading.
  perl -0777 -pe 's/\A(\s*program[^;]*;)/$1 type integer = smallint; const maxint = 32767;/i' \
    "$dir/z/prog.pas" >"$dir/f/prog.pas"
  local zs fs why=
  if (cd "$dir/z" && timeout 20 "$pc" prog.pas -o prog.pcd >compile.log 2>&1); then
    (cd "$dir/z" && timeout 20 "$zuvu" /q /d- prog.pcd </dev/null >out 2>err)
    zs=$?
  elif grep -q "the machine holds\|the machine's store" "$dir/z/compile.log"; then
    echo skip
    rm -rf "$dir"
    return
  else
    zs=compile
  fi
  if (cd "$dir/f" && timeout -k 5 60 fpc -Miso -Cr -gl -v0 -FE. prog.pas >compile.log 2>&1); then
    # fpc names the scratch file of a file in an array or a record by the second it runs in,
    # in TMPDIR: programs run in the same second would share it.
    (cd "$dir/f" && TMPDIR=$PWD timeout -k 5 20 ./prog </dev/null >out 2>err)
    fs=$?
    # And it takes the name again at every open: a file rewritten in one second and reset in
    # the next is another file to it (run-time error 106 or 2), which a loaded machine makes
    # likely. A run that disagrees with zuvu is run again, twice at most, in a folder of its
    # own; one that then agrees is counted apart.
    local again
    for again in 1 2; do
      [ "$zs" = "$fs" ] && cmp -s "$dir/z/out" "$dir/f/out" && break
      grep -q 'rewrite(fz' "$dir/z/prog.pas" || break
      rm -rf "$dir/f/again" && mkdir "$dir/f/again"
      (cd "$dir/f" && TMPDIR=$PWD/again timeout -k 5 20 ./prog </dev/null >again.out 2>again.err)
      if [ $? = "$zs" ] && cmp -s "$dir/z/out" "$dir/f/again.out"; then
        echo fpcfile
        rm -rf "$dir"
        return
      fi
    done
  else
    fs=compile
  fi
  # fpc refuses some well-formed programs: it gives a set constructor the type of its first
  # element, and takes a negative constant plus a product of a non-negative subrange for
  # unsigned arithmetic, and it takes a member whose value it folds to one already given (0
  # and v * 0 + 0) for an error, which ISO allows. Those are counted apart.
  if [ "$zs" != compile ] && [ "$fs" = compile ] &&
    grep -q "Type conflict between set elements\|range check error while evaluating constants\|duplicate set element" "$dir/f/compile.log"; then
    echo refused
    rm -rf "$dir"
    return
  fi
  if [ "$zs" = compile ] || [ "$fs" = compile ]; then
    why="compiled: zuvu-pc $zs, fpc $fs"
  elif [ "$zs" != "$fs" ]; then
    why="exit status $zs (zuvu), $fs (fpc)"
  elif ! cmp -s "$dir/z/out" "$dir/f/out"; then
    why="output differs"
    # fpc's fixed-point writer rounds a value within an ulp of a decimal tie either way (3.7125
    # is 3.71249999... as a double, which fpc writes as 3.713): outputs that differ only in runs
    # of digits with a point whose values differ by one unit of some digit (a rounding, its carry
    # included, whatever digits the next item writes right after) are counted apart.
    if perl -e 'local $/; open(A, $ARGV[0]); open(B, $ARGV[1]); ($a, $b) = (<A>, <B>);
        exit 1 if length($a) != length($b);
        while ($a ne $b) {
          ($a ^ $b) =~ /^\0*/; ($l, $r) = ($+[0], $+[0] + 1);
          --$l while $l > 0 && substr($a, $l - 1, 1) =~ /[0-9.]/;
          ++$r while $r < length($a) && substr($a, $r, 1) =~ /[0-9.]/;
          ($x, $y) = (substr($a, $l, $r - $l), substr($b, $l, $r - $l));
          exit 1 if $y !~ /^[0-9.]+$/ || index($x, ".") < 0 || index($x, ".") != index($y, ".");
          ($x =~ tr/.//d, $y =~ tr/.//d);
          exit 1 if abs($x - $y) !~ /^10*$/;
          substr($b, $l, $r - $l) = substr($a, $l, $r - $l);
        }' "$dir/z/out" "$dir/f/out"; then
      echo rounding
      rm -rf "$dir"
      return
    fi
  fi
  # The machine's store is small: a run that fills it is over a machine limit too.
  if [ "$zs" = 1 ] && [ "$fs" = 0 ] && grep -q "store overflow" "$dir/z/out"; then
    echo skip
    rm -rf "$dir"
    return
  fi
  if [ -z "$why" ]; then
    echo ok
    rm -rf "$dir"
    return
  fi
  {
    echo "MISMATCH seed $seed ($why)${options[*]:+ with ${options[*]}}"
    cat "$dir/z/prog.pas"
    for f in z/compile.log f/compile.log z/err f/err; do
      [ -s "$dir/$f" ] && { echo "--- $f"; head -20 "$dir/$f"; }
    done
    [ -f "$dir/z/out" ] && [ -f "$dir/f/out" ] && diff "$dir/z/out" "$dir/f/out" | head -20 | sed 's/^/    /'
  } >"$dir/report"
  cat "$dir/report"
  [ -n "$keep" ] && cp "$dir/z/prog.pas" "$keep/$seed.pas" && cp "$dir/report" "$keep/$seed.report"
  rm -rf "$dir"
}
export -f one
export gen pc zuvu work keep
export GEN_OPTIONS="${options[*]}"

results=$work/results
seq "$first" $((first + count - 1)) |
  xargs -P "$jobs" -I{} bash -c 'options=($GEN_OPTIONS); one {}' >"$results"
ok=$(grep -c '^ok$' "$results")
skip=$(grep -c '^skip$' "$results")
refused=$(grep -c '^refused$' "$results")
rounding=$(grep -c '^rounding$' "$results")
fpcfile=$(grep -c '^fpcfile$' "$results")
bad=$(grep -c '^MISMATCH' "$results")
grep -v '^ok$\|^skip$\|^refused$\|^rounding$\|^fpcfile$' "$results"
echo "$ok programs alike, $skip over a machine limit, $refused refused by fpc, $rounding apart by fpc's rounding near a tie, $fpcfile alike when fpc ran again, $bad mismatched (seeds $first..$((first + count - 1)))"
[ "$bad" = 0 ]
