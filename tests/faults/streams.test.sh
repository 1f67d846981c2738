#!/usr/bin/env bash
# Faults of the process's streams and of the file system, through the real executable:
# standard output closed, full (during the run or at its end) or a pipe that closes early, standard input closed or at its end,
# a program file that cannot be created.
#   streams.test.sh ZUVU_BINARY BUILD_DIR
set -u
zuvu=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cp "$here"/*.pcd "$here/../../examples/hello.pcd" "$work"/
cp "$zuvu" "$work/zuvu"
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

# Standard output closed: the writes fail as on a closed descriptor (the error indicator reads
# 16) and nothing lands anywhere else, the machine memory included.
./zuvu /d- writer.pcd >&- 2>err
expect "stdout closed: status" $? 93
expect "stdout closed: no message" "$(cat err)" ""
./zuvu /d- writer.pcd >/dev/null
expect "stdout to /dev/null: status" $? 77
./zuvu /d- writer.pcd >/dev/full 2>err
expect "stdout to /dev/full: status" $? 93
expect "stdout to /dev/full: no message" "$(cat err)" ""

# Output still buffered when the run ends and then lost to a full device is no success: one
# line on standard error, and status 1 unless the program's own status already says failure.
./zuvu /d- hello.pcd >/dev/full 2>err
expect "output lost at the end: status" $? 1
expect "output lost at the end: message" "$(cat err)" \
  "zuvu: write error on standard output: No space left on device"
./zuvu /d- status.pcd >/dev/full 2>err
expect "output lost at the end, program status kept: status" $? 7
expect "output lost at the end, program status kept: message" "$(cat err)" \
  "zuvu: write error on standard output: No space left on device"

# Standard input closed, or at its end: the read meets the end of the file, and eof is true.
./zuvu /d- reader.pcd <&- >/dev/null
expect "stdin closed: status" $? 37
./zuvu /d- reader.pcd </dev/null >/dev/null
expect "stdin at its end: status" $? 37

# Standard input that fails to read (a folder): the file then reads as ended, so an eof loop
# ends instead of spinning.
timeout 20 ./zuvu /d- copy.pcd <. >/dev/null 2>err
expect "stdin a folder: status" $? 0
expect "stdin a folder: no message" "$(cat err)" ""

# A pipe that closes early ends the run quietly, by SIGPIPE as it ends any Unix filter; also
# when the parent left SIGPIPE ignored, where the program would otherwise write on for ever.
timeout 20 ./zuvu /d- endless.pcd 2>err | head -2 >out
statuses=("${PIPESTATUS[@]}")
expect "pipe closed early: status" "${statuses[0]}" 141
expect "pipe closed early: no message" "$(cat err)" ""
expect "pipe closed early: output" "$(sed -n 2p out | cut -c1-5)" "Zuvu "
(
  trap '' PIPE
  timeout 20 ./zuvu /d- endless.pcd 2>err | head -1 >/dev/null
  exit "${PIPESTATUS[0]}"
)
expect "pipe closed early, SIGPIPE ignored by the parent: status" $? 141
expect "pipe closed early, SIGPIPE ignored by the parent: no message" "$(cat err)" ""

# A program file that cannot be created (a read-only folder) ends the run with its own message.
# Root writes anywhere, so as root the run is made as the user nobody.
mkdir ro
chmod 555 ro
as_user=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$work"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" ./zuvu /d- creator.pcd ro/out.txt >out 2>err
expect "read-only folder: status" $? 1
expect "read-only folder: message" "$(tail -1 out)" "Unable to open file ro/out.txt. Fatal Error."
expect "read-only folder: nothing created" "$(ls ro)" ""

exit $fail
