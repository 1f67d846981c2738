# Sourced by run-case.sh and run-fpc.sh: a run's standard output and status against the case's
# expected files (stdout, status; no status file means 0).
#   record_run CASE_DIR OUT STATUS          rewrites them from the run, showing stdout's change
#   check_run CASE_DIR OUT STATUS [FROM [ERR]]  says what differs ("stdout differs FROM", and the
#                                           first lines of ERR on another status); sets fail=1
record_run() {
  diff -u "$1/stdout" "$2" 2>/dev/null
  cp "$2" "$1/stdout"
  if [ "$3" = 0 ]; then rm -f "$1/status"; else echo "$3" >"$1/status"; fi
}

check_run() {
  local expect_status=0 expected=/dev/null
  [ -f "$1/status" ] && expect_status=$(cat "$1/status")
  if [ "$3" != "$expect_status" ]; then
    echo "exit status $3, expected $expect_status"
    [ -n "${5:-}" ] && head -5 "$5"
    fail=1
  fi
  [ -f "$1/stdout" ] && expected="$1/stdout"
  if ! cmp -s "$expected" "$2"; then
    echo "stdout differs${4:-}:"
    diff -u "$expected" "$2" | head -60
    fail=1
  fi
}
