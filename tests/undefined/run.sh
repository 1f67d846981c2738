#!/usr/bin/env bash
# Undefined values, one row per way to get one: each program is compiled with zuvu-pc
# --undefined and run with /u (the report's message and the standard-error line naming the
# variable) and with /u- (it runs on as before, to its last line). Arguments: ZUVU ZUVU_PC.
set -u
zuvu=$1
pc=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# row NAME LINE NAME-IN-MESSAGE PROGRAM: the program prints "done" when it runs on.
row() {
  local name=$1 line=$2 what=$3 text=$4
  printf '%s\n' "$text" > "$work/$name.pas"
  (cd "$work" && "$pc" --undefined "$name.pas" > /dev/null) || { echo "FAIL $name: not compiled"; failed=1; return; }
  local err out
  out=$(cd "$work" && "$zuvu" /q /d- /u "$name.pcd" 2> "$work/err" < /dev/null)
  err=$(cat "$work/err")
  # file:line:column, the column that of the statement.
  local want="run-time error: undefined value${what:+ of $what}"
  case $err in
    "$name.pas:$line:"*": $want") ;;
    *) echo "FAIL $name: stderr '$err', expected '$name.pas:$line:...: $want'"; failed=1 ;;
  esac
  case $out in
    *$'\nUndefined value.\npc = '*) ;;
    *) echo "FAIL $name: no report in '$out'"; failed=1 ;;
  esac
  out=$(cd "$work" && "$zuvu" /q /d- /u- "$name.pcd" 2>&1 < /dev/null)
  case $out in
    *done) ;;
    *) echo "FAIL $name: /u- did not run on: '$out'"; failed=1 ;;
  esac
}

row local 4 count 'program p(output);
var count: integer;
begin
  writeln(count + 1);
  writeln('"'"'done'"'"')
end.'

row field 6 r.b 'program p(output);
type pair = record a, b: integer end;
var r: pair;
begin
  r.a := 1;
  writeln(r.b);
  writeln('"'"'done'"'"')
end.'

row new 6 'q^.key' 'program p(output);
type cell = record key: integer; next: ^cell end;
var q: ^cell;
begin
  new(q);
  writeln(q^.key);
  writeln('"'"'done'"'"')
end.'

row result 4 f 'program p(output);
function f(x: integer): integer;
begin
  if x > 0 then f := x
end;
begin
  writeln(f(-1));
  writeln('"'"'done'"'"')
end.'

row pointer 6 'q^.next' 'program p(output);
type cell = record key: integer; next: ^cell end;
var q: ^cell;
begin
  new(q); q^.key := 1;
  if q^.next = nil then writeln('"'"'nil'"'"');
  writeln('"'"'done'"'"')
end.'

row disposed 9 'r^' 'program p(output);
var q, r: ^integer;
begin
  new(q); q^ := 1;
  r := q;
  writeln(r^);
  dispose(q);
  new(q);
  writeln(r^);
  writeln('"'"'done'"'"')
end.'

row array 6 'a[3]' 'program p(output);
var a: array [1..5] of integer; i: integer;
begin
  for i := 1 to 2 do a[i] := i;
  a[4] := 4;
  writeln(a[3]);
  writeln('"'"'done'"'"')
end.'

row copy 8 s.b 'program p(output);
type pair = record a, b: integer end;
var r, s: pair;
begin
  r.a := 1;
  s := r;
  writeln(s.a);
  writeln(s.b);
  writeln('"'"'done'"'"')
end.'

row for 6 i 'program p(output);
var i, n: integer;
begin
  n := 0;
  for i := 1 to 3 do n := n + i;
  writeln(n + i);
  writeln('"'"'done'"'"')
end.'

row for-in-a-procedure 7 i 'program p(output);
procedure sum;
var i, n: integer;
begin
  n := 0;
  for i := 3 downto 1 do n := n + i;
  writeln(n, i)
end;
begin
  sum;
  writeln('"'"'done'"'"')
end.'

row variant 8 s.radius 'program p(output);
type kinds = 1..2; shape = record case kind: kinds of
  1: (radius: integer); 2: (w, h: integer) end;
var s: shape;
begin
  s.kind := 1; s.radius := 5; writeln(s.radius);
  s.kind := 2; s.kind := 1;
  writeln(s.radius);
  writeln('"'"'done'"'"')
end.'

# (The buffer itself: a read at the end is an error of its own in compiled code.)
row file 6 f 'program p(output, f);
var f: file of integer; x: integer;
begin
  rewrite(f);
  reset(f);
  x := f^;
  writeln(x);
  writeln('"'"'done'"'"')
end.'

# A buffer variable is undefined after rewrite and after each put: put of it is the error.
row put 7 f 'program p(output);
var f: file of integer;
begin
  rewrite(f);
  f^ := 1; put(f);
  rewrite(f);
  put(f);
  writeln('"'"'done'"'"')
end.'

# pcode NAME PC PCODE: a hand-written file (globals in cells 6 and 7, bytes 48 to 63) whose
# load at PC is the first of a byte without a value; with /u- it runs to its end.
pcode() {
  local name=$1 pc=$2 text=$3
  printf '%s\n' "$text" ' retp 0' l2=7 l3=3 q ' mst 0' ' cup 0 l1' ' hlt' q > "$work/$name.pcd"
  local out
  out=$(cd "$work" && "$zuvu" /q /d- /u "$name.pcd" 2> /dev/null < /dev/null)
  case $out in
    *$'\nUndefined value.\npc = '"$pc "*) ;;
    *) echo "FAIL $name: no report at pc $pc in '$out'"; failed=1 ;;
  esac
  (cd "$work" && "$zuvu" /q /d- /u- "$name.pcd" > /dev/null 2>&1 < /dev/null) ||
    { echo "FAIL $name: /u- did not run to its end"; failed=1; }
}

# A move carries its bits with its bytes: 48..49 defined, 50..51 not, moved to 56.
pcode move-apart 11 'l1
 ent 0 l2
 ent 1 l3
 ldci 1
 sroi 24
 lao 56
 lao 48
 movi 4
 ldoi 28
 ldoi 29'
# Onto an overlapping source above, byte 3 moves first: 52..53 (never written) reach 50..51
# before 50..51 reach 48..49, so both words end undefined, as the bytes themselves move.
pcode move-overlapping 10 'l1
 ent 0 l2
 ent 1 l3
 ldci 1
 sroi 25
 lao 48
 lao 50
 movi 4
 ldoi 24'

[ $failed = 0 ] && echo "ok"
exit $failed
