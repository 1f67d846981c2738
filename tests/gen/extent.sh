#!/usr/bin/env bash
# Runs compiled programs under the stack-extent check (zuvu-count -e): every Pascal program of the
# tree (tests/pascal cases with their input, arguments and files, examples, benchmarks) and COUNT
# random programs from pasgen, each compiled by zuvu-pc. A frame that pushes past the extent its
# ent 1 declared fails the run; first a program whose declared extent is cut short must be caught.
#   extent.sh ZUVU_PC ZUVU_COUNT PASGEN SOURCE_DIR COUNT [FIRST]
set -u
pc=$1 count=$2 gen=$3 src=$4 programs=$5
first=${6:-}
[ -z "$first" ] && first=$(date +%s%N | cut -c 7-15)
first=$((10#$first))
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail=0 checked=0

# check NAME DIR ARGS...: runs DIR/prog.pcd in DIR under the check
check() {
  local name=$1 dir=$2 input=/dev/null
  shift 2
  [ -f "$dir/stdin" ] && input=$dir/stdin
  (cd "$dir" && timeout 120 "$count" -e /d- prog.pcd "$@" <"$input" >out 2>err)
  if [ $? = 3 ]; then
    echo "FAIL $name: $(grep 'passes the frame' "$dir/err")"
    fail=1
  fi
  checked=$((checked + 1))
}

# The check itself: the same expression with its frame's extent cut to 3 cells.
mkdir "$work/short"
printf 'program deep(output);\nvar x, y: integer;\nbegin\n  y := 1;\n  x := 1 - (2 - (3 - (4 - (5 - y))));\n  writeln(x)\nend.\n' >"$work/short/prog.pas"
(cd "$work/short" && "$pc" prog.pas -o full.pcd)
label=$(sed -n 's/^ ent 1 \(l[0-9]*\)$/\1/p' "$work/short/full.pcd" | head -1)
sed "s/^$label=.*/$label=3/" "$work/short/full.pcd" >"$work/short/prog.pcd"
(cd "$work/short" && "$count" -e /d- prog.pcd >/dev/null 2>err)
status=$?
if [ $status != 3 ] || ! grep -q "passes the frame's extent" "$work/short/err"; then
  echo "FAIL a frame that pushes past its extent ran on (status $status)"
  fail=1
fi

n=0
for prog in "$src"/tests/pascal/*/prog.pas "$src"/examples/*.pas "$src"/bench/*.pas; do
  case_dir=$(dirname "$prog")
  dir=$work/t$((n += 1))
  mkdir "$dir"
  args=()
  if [ "$(basename "$prog")" = prog.pas ]; then
    [ -f "$case_dir/pending" ] && continue
    [ -d "$case_dir/files" ] && cp -r "$case_dir/files/." "$dir/"
    [ -f "$case_dir/stdin" ] && cp "$case_dir/stdin" "$dir/"
    # shellcheck disable=SC2206
    [ -f "$case_dir/args" ] && args=($(cat "$case_dir/args"))
  else
    cp "$case_dir"/*.txt "$dir/" 2>/dev/null
    [ "$(basename "$prog")" = lines.pas ] && args=(poem.txt)
    [ -f "$dir/numbers.txt" ] && cp "$dir/numbers.txt" "$dir/stdin"
  fi
  cp "$prog" "$dir/prog.pas"
  (cd "$dir" && "$pc" prog.pas -o prog.pcd >/dev/null 2>&1) || continue
  check "${prog#"$src"/}" "$dir" "${args[@]}"
done

for seed in $(seq "$first" $((first + programs - 1))); do
  dir=$work/g$seed
  mkdir "$dir"
  "$gen" "$seed" >"$dir/prog.pas"
  (cd "$dir" && "$pc" prog.pas -o prog.pcd >/dev/null 2>&1) || continue
  check "pasgen seed $seed" "$dir"
done
echo "$checked programs checked (random seeds $first..$((first + programs - 1)))"
exit $fail
