#!/usr/bin/env bash
# Every place that names the release's version names the same one: the executables, the manual
# pages, the editor extension, the README's package and extension file names and the symbol
# format page's example.
#   version-agrees.sh VERSION SOURCE_DIR ZUVU ZUVU_PC ZUVU_LIST
set -u
v=$1 src=$2 zuvu=$3 pc=$4 list=$5
fail=0
expect() {  # what, got, wanted
  [ "$2" = "$3" ] || { echo "FAIL $1: '$2', expected '$3'"; fail=1; }
}
expect "zuvu --version" "$("$zuvu" --version | cut -d' ' -f1-2)" "zuvu $v"
expect "zuvu-pc --version" "$("$pc" --version)" "zuvu-pc $v"
expect "zuvu-list --version" "$("$list" --version | cut -d' ' -f1-2)" "zuvu-list $v"
expect "the banner" "$("$zuvu" /d- 2>/dev/null | sed -n 2p | sed 's/.*version \([^,]*\),.*/\1/')" "$v"
for page in "$src"/man/*.1; do
  expect "$(basename "$page")" "$(sed -n 1p "$page" | grep -o '"zuvu [^"]*"')" "\"zuvu $v\""
done
expect "editors/vscode/package.json" \
  "$(grep -m1 '"version"' "$src/editors/vscode/package.json" | sed 's/.*: *"\(.*\)".*/\1/')" "$v"
grep -q "zuvu_${v}_amd64.deb" "$src/README.md" || { echo "FAIL README: no zuvu_${v}_amd64.deb"; fail=1; }
grep -q "zuvu-pascal-debug-${v}.vsix" "$src/README.md" ||
  { echo "FAIL README: no zuvu-pascal-debug-${v}.vsix"; fail=1; }
if grep -o 'zuvu-pc-[0-9][0-9.]*[0-9]' "$src/docs/symbols.md" | grep -vqx "zuvu-pc-$v"; then
  echo "FAIL docs/symbols.md names another zuvu-pc version"
  fail=1
fi
exit $fail
