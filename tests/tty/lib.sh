# Shared by the debugger's terminal scenarios (*.test.sh, arguments ZUVU_BINARY BUILD_DIR): the
# real zuvu in an 80 x 25 window of a private tmux server; keys go in with send-keys, the screen
# comes back with capture-pane. Every scenario also checks that the terminal is left as it was.
set -euo pipefail

ZUVU=$(realpath "$1")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PROGRAMS=$HERE/programs
WORK=$(mktemp -d)
SOCKET=$WORK/tmux.socket  # private server; the socket goes with the work folder

tm() { tmux -S "$SOCKET" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t t; }
row() { screen | sed -n "${1}p"; }
fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  screen >&2 || true
  exit 1
}

# start [rows] -- command...: (COLUMNS_WIDE sets the width, 80 by default) runs the command in the window, in $WORK, with the terminal
# settings noted before and after; once finish has looked at the last screen, 30 numbered lines
# follow, which land at the bottom of the screen only if the scroll region is whole again.
start() {
  ROWS=25
  if [ "$1" != "--" ]; then ROWS=$1; shift; fi
  shift
  {
    echo "cd '$WORK'"
    echo "trap : INT  # the window's shell outlives a Ctrl-C that ends zuvu"
    echo "stty -a > stty.before"
    printf '%q ' "$@"
    echo
    echo 'echo $? > status.tmp'
    echo "stty -a > stty.after"
    echo "mv status.tmp status"
    echo "read -r go"
    echo "seq 101 130"
    echo "exec sleep 600"
  } > "$WORK/run.sh"
  tm new-session -d -x "${COLUMNS_WIDE:-80}" -y "$ROWS" -s t "bash '$WORK/run.sh'"
}

# wait_for TEXT [SECONDS]: until the screen shows TEXT.
wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  until screen | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for: $1"
    sleep 0.05
  done
}
# wait_gone TEXT [SECONDS]: until the screen no longer shows TEXT.
wait_gone() {
  local deadline=$((SECONDS + ${2:-10}))
  while screen | grep -qF -- "$1"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for this to go: $1"
    sleep 0.05
  done
}
# wait_row N TEXT: until row N starts with TEXT.
wait_row() {
  local deadline=$((SECONDS + ${3:-10}))
  until [[ "$(row "$1")" == "$2"* ]]; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for row $1 to start with: $2"
    sleep 0.05
  done
}
expect_row() {
  local got
  got=$(row "$1")
  [[ "$got" == "$2"* ]] || fail "row $1 is '$got', expected it to start with '$2'"
}

# press KEY ROW TEXT: sends the key and waits until row ROW starts with TEXT. A key that reaches
# the terminal while the program still runs its line is dropped as type-ahead, as the debugger
# drops any key typed ahead; so when the debugger's rows (5 to the last) have not changed at all, the key
# is sent again.
debugger_rows() { screen | sed -n "5,${ROWS}p"; }
press() {
  local key=$1 r=$2 text=$3 try before
  before=$(debugger_rows)
  for try in 1 2 3 4; do
    tm send-keys -t t "$key"
    local deadline=$((SECONDS + 3))
    while [ $SECONDS -lt $deadline ]; do
      [[ "$(row "$r")" == "$text"* ]] && return 0
      sleep 0.05
    done
    [ "$(debugger_rows)" = "$before" ] || fail "key $key: row $r does not start with: $text"
  done
  fail "key $key: nothing happened"
}
# expect_at ROW COLUMN TEXT: the row shows TEXT from that column on (single-byte characters).
expect_at() {
  local got
  got=$(row "$1" | cut -c"$2"-)
  [[ "$got" == "$3"* ]] || fail "row $1 from column $2 is '$got', expected '$3'"
}
keys() { tm send-keys -t t "$@"; }

# In the ASCII stand-ins: the marker on window row r (screen row r + 8) for a line number.
marked() { printf '#> %s :' "$1"; }

# finish STATUS: waits for the end, checks the status and the terminal; the screen as zuvu left
# it stays readable with final_row.
finish() {
  local deadline=$((SECONDS + 20))
  until [ -f "$WORK/status" ]; do
    [ $SECONDS -lt $deadline ] || fail "zuvu did not end"
    sleep 0.05
  done
  screen > "$WORK/final.screen"
  local status
  status=$(cat "$WORK/status")
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
  diff "$WORK/stty.before" "$WORK/stty.after" >&2 || fail "terminal settings changed"
  keys Enter
  wait_for 130
  local last
  last=$(screen | grep -n '^130$' | cut -d: -f1)
  # The 30 lines reach the bottom of 25 rows; on a taller screen, past the output area.
  [ "$last" -ge $((ROWS < 35 ? ROWS - 5 : 30)) ] ||
    fail "the scroll region was not restored (line 130 on row $last)"
}
final_row() { sed -n "${1}p" "$WORK/final.screen"; }
expect_final_row() {
  local got
  got=$(final_row "$1")
  [[ "$got" == "$2"* ]] || fail "row $1 was '$got' at the end, expected it to start with '$2'"
}
