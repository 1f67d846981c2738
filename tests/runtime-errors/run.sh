#!/usr/bin/env bash
# Run-time errors that ISO Pascal asks a processor to detect, one row per check: each program is
# compiled by zuvu-pc and run by zuvu /d-, which must stop at the check with the machine's report
# on standard output and the line naming the cause on standard error; run again with /f (the
# report returns) it must go on to its last line, "done". Arguments: ZUVU ZUVU_PC.
set -u
zuvu=$1
pc=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# row NAME MESSAGE CAUSE PROGRAM: MESSAGE is the report's first line, CAUSE standard error's
# line after "NAME.pas:"; the program reads $input (empty unless set for the row).
input=
row() {
  local name=$1 message=$2 cause=$3 text=$4
  printf '%s\n' "$text" > "$work/$name.pas"
  printf '%s' "$input" > "$work/in"
  input=
  (cd "$work" && "$pc" "$name.pas" > /dev/null) || { echo "FAIL $name: not compiled"; failed=1; return; }
  local out err status
  out=$(cd "$work" && "$zuvu" /q /d- "$name.pcd" 2> "$work/err" < "$work/in")
  status=$?
  err=$(cat "$work/err")
  [ "$err" = "$name.pas:$cause" ] || { echo "FAIL $name: stderr '$err', expected '$name.pas:$cause'"; failed=1; }
  case $out in
    $'\n'"$message"$'\npc = '*) ;;
    *) echo "FAIL $name: stdout '$out', expected the report '$message'"; failed=1 ;;
  esac
  [ $status = 1 ] || { echo "FAIL $name: exit status $status"; failed=1; }
  out=$(cd "$work" && "$zuvu" /q /d- /f "$name.pcd" 2> /dev/null < "$work/in")
  case $out in
    *done) ;;
    *) echo "FAIL $name: with /f it did not run on: '$out'"; failed=1 ;;
  esac
}

row succ-maxint 'Integer value out of range.' '4:26: run-time error: 32767 has no successor' 'program p(output);
var i: integer;
begin
  i := maxint; i := succ(i);
  writeln('"'"'done'"'"')
end.'

row pred-minint 'Integer value out of range.' '4:27: run-time error: -32768 has no predecessor' 'program p(output);
var i: integer;
begin
  i := -maxint; i := pred(i - 1);
  writeln('"'"'done'"'"')
end.'

row succ-char 'Boolean or char value out of range.' '4:28: run-time error: chr(255) has no successor' 'program p(output);
var c: char;
begin
  c := chr(255); c := succ(c);
  writeln('"'"'done'"'"')
end.'

row pred-enum 'Integer value out of range.' '5:23: run-time error: red has no predecessor' 'program p(output);
type colour = (red, green, blue);
var k: colour;
begin
  k := red; k := pred(k);
  writeln('"'"'done'"'"')
end.'

row succ-boolean 'Boolean or char value out of range.' '4:24: run-time error: true has no successor' 'program p(output);
var b: boolean;
begin
  b := true; b := succ(b);
  writeln('"'"'done'"'"')
end.'

row chr 'Integer value out of range.' '4:22: run-time error: value 256 is outside 0..255 of the argument of chr' 'program p(output);
var i: integer; c: char;
begin
  i := 255; c := chr(i + 1);
  writeln('"'"'done'"'"')
end.'

row trunc 'Real value out of range.' '4:28: run-time error: the result of trunc(32768.5) is outside -32768..32767' 'program p(output);
var x: real; i: integer;
begin
  x := 32768.5; i := trunc(x);
  writeln('"'"'done'"'"')
end.'

row round 'Real value out of range.' '4:29: run-time error: the result of round(-32768.5) is outside -32768..32767' 'program p(output);
var x: real; i: integer;
begin
  x := -32768.5; i := round(x);
  writeln('"'"'done'"'"')
end.'

row ln-zero 'Real value out of range.' '4:14: run-time error: ln of 0 (the argument must be positive)' 'program p(output);
var i: integer;
begin
  writeln(ln(i * 2));
  writeln('"'"'done'"'"')
end.'

row sqrt-negative 'Real value out of range.' '4:28: run-time error: sqrt of -0.25 (the argument must not be negative)' 'program p(output);
var x: real;
begin
  x := -0.25; writeln(sqrt(x));
  writeln('"'"'done'"'"')
end.'

row set-member-64 'Integer value out of range.' '5:9: run-time error: set member 64 is outside 0..63' 'program p(output);
var s: set of 0..63; i: integer;
begin
  i := 64;
  s := [i];
  writeln('"'"'done'"'"')
end.'

row set-member-minus-1 'Integer value out of range.' '5:12: run-time error: set member -1 is outside 0..63' 'program p(output);
var s: set of 0..63; i: integer;
begin
  i := -1;
  s := [0, i];
  writeln('"'"'done'"'"')
end.'

row set-range 'Integer value out of range.' '5:9: run-time error: set members 60..64 are outside 0..63' 'program p(output);
var s: set of 0..63; i: integer;
begin
  i := 60;
  s := [i..i + 4];
  writeln('"'"'done'"'"')
end.'

row set-narrower 'Set value out of range.' '6:3: run-time error: set member 11 is outside 1..10 of t' 'program p(output);
var s: set of 0..63; t: set of 1..10; i: integer;
begin
  i := 11;
  s := [1, i];
  t := s;
  writeln('"'"'done'"'"')
end.'

row set-parameter 'Set value out of range.' '8:5: run-time error: set member blue is outside red..green of parameter s of q' 'program p(output);
type colour = (red, green, blue); few = set of red..green;
var k: colour;
procedure q(s: few);
begin end;
begin
  k := blue;
  q([k]);
  writeln('"'"'done'"'"')
end.'

# An index of a conformant array parameter, checked against the bounds of the array passed.
row conformant-index 'Integer value out of range.' '4:9: run-time error: index 6 is outside 1..5 of x' 'program p(output);
var a: array [1..5] of integer; i: integer;
procedure q(var x: array [lo..hi: integer] of integer; k: integer);
begin x[k] := 1 end;
begin
  q(a, 5); i := 6; q(a, i);
  writeln('"'"'done'"'"')
end.'
row conformant-value 'Integer value out of range.' '4:20: run-time error: index 0 is outside 1..5 of x' 'program p(output);
var a: array [1..5] of integer; i: integer;
procedure q(x: array [lo..hi: integer] of integer; k: integer);
begin x[k] := 1; x[k - 1] := 2 end;
begin
  q(a, 5); q(a, 1);
  writeln('"'"'done'"'"')
end.'
# unpack into a conformant array: the last element written must lie in it too.
row conformant-unpack 'Integer value out of range.' '5:29: run-time error: index 4 is outside 1..3 of u' 'program p(output);
var a: array [1..5] of char; i: integer;
procedure q(var u: array [lo..hi: integer] of char; at: integer);
var s: packed array [1..3] of char;
begin s := '"'"'xyz'"'"'; unpack(s, u, at) end;
begin
  q(a, 3); i := 4; q(a, i);
  writeln('"'"'done'"'"')
end.'
row conformant-char 'Integer value out of range.' "5:14: run-time error: index 'z' is outside 'a'..'c' of w" 'program p(output);
var s: packed array ['"'"'a'"'"'..'"'"'c'"'"'] of char; c: char;
procedure q(var w: packed array [lo..hi: char] of char; k: char);
var d: char;
begin d := w[k] end;
begin
  s['"'"'a'"'"'] := '"'"'a'"'"'; s['"'"'b'"'"'] := '"'"'b'"'"'; s['"'"'c'"'"'] := '"'"'c'"'"';
  c := '"'"'z'"'"'; q(s, '"'"'b'"'"'); q(s, c);
  writeln('"'"'done'"'"')
end.'

# The last element unpack writes must lie in the array too, not only the first.
row unpack-range 'Integer value out of range.' '5:13: run-time error: index 5 is outside 1..4 of a' 'program p(output);
var a: array [1..6] of char; z: packed array [1..3] of char; i: integer;
begin
  z := '"'"'abc'"'"'; i := 5;
  unpack(z, a, i);
  writeln('"'"'done'"'"')
end.'

row width-zero 'Integer value out of range.' '5:13: run-time error: value 0 is outside 1..32767 of the field width' 'program p(output);
var w: integer;
begin
  w := 0;
  writeln(7:w);
  writeln('"'"'done'"'"')
end.'

row fraction-digits-negative 'Integer value out of range.' '5:17: run-time error: value -1 is outside 1..32767 of the fraction digits' 'program p(output);
var d: integer;
begin
  d := -1;
  writeln(2.5:8:d);
  writeln('"'"'done'"'"')
end.'

row function-result 'Undefined value.' '5:17: run-time error: undefined value of f' 'program p(output);
var k: integer;
function f(x: integer): integer;
begin
  if x > 0 then f := x
end;
begin
  k := f(-1);
  writeln('"'"'done'"'"')
end.'

# The result may be assigned by a routine inside the function, here on one way only.
row function-result-inside 'Undefined value.' '7:30: run-time error: undefined value of g' 'program p(output);
var k: integer;
function g(x: integer): integer;
  procedure give;
  begin g := x end;
begin
  while x > 0 do begin give; x := 0 end
end;
begin
  k := g(1) + g(0);
  writeln('"'"'done'"'"')
end.'

# File modes: reset for reading, rewrite for writing, and no reading past the end.
row write-after-reset 'File not in generation mode.' '6:3: run-time error: file not in generation mode: g' 'program p(output);
var g: text;
begin
  rewrite(g);
  reset(g);
  writeln(g, 1);
  writeln('"'"'done'"'"')
end.'

row component-after-reset 'File not in generation mode.' '8:3: run-time error: file not in generation mode: a[i]' 'program p(output);
var a: array [1..2] of text; i: integer;
begin
  i := 2;
  rewrite(a[i]);
  writeln(a[i], '"'"'x'"'"');
  reset(a[i]);
  writeln(a[i], '"'"'y'"'"');
  writeln('"'"'done'"'"')
end.'

row read-after-rewrite 'File not in inspection mode.' '5:3: run-time error: file not in inspection mode: f' 'program p(output);
var f: file of integer; i: integer;
begin
  rewrite(f);
  read(f, i);
  writeln('"'"'done'"'"')
end.'

row eof-no-mode 'File neither reset nor rewritten.' '4:3: run-time error: file neither reset nor rewritten: g' 'program p(output);
var g: text;
begin
  if eof(g) then writeln('"'"'empty'"'"');
  writeln('"'"'done'"'"')
end.'

row get-past-end 'Read past the end of the file.' '7:11: run-time error: read past the end of the file: f' 'program p(output);
var f: file of integer;
begin
  rewrite(f);
  write(f, 1);
  reset(f);
  get(f); get(f);
  writeln('"'"'done'"'"')
end.'

row read-past-text-end 'Read past the end of the file.' '7:26: run-time error: read past the end of the file: g' 'program p(output);
var g: text; c: char;
begin
  rewrite(g);
  writeln(g, '"'"'a'"'"');
  reset(g);
  read(g, c); readln(g); read(g, c);
  writeln('"'"'done'"'"')
end.'

row eoln-at-end 'EOLN at the end of the file.' '7:3: run-time error: EOLN at the end of the file: g' 'program p(output);
var g: text;
begin
  rewrite(g);
  writeln(g);
  reset(g); readln(g);
  if eoln(g) then writeln('"'"'line end'"'"');
  writeln('"'"'done'"'"')
end.'

input='ab'
# The last line has no line end: ISO gives it one, read as a blank; the next read is past the end.
row input-past-end 'Read past the end of the file.' '4:30: run-time error: read past the end of the file: input' 'program p(input, output);
var c: char;
begin
  read(c); read(c); read(c); read(c);
  writeln('"'"'done'"'"')
end.'

# A number read where only blanks and line ends are left: ISO's read finds no number there (the
# machine's own readers leave the variable as it was).
row read-integer-past-end 'Read past the end of the file.' '6:15: run-time error: read past the end of the file' 'program p(output);
var g: text; i: integer;
begin
  rewrite(g); writeln(g, '"'"' 3  '"'"'); writeln(g, '"'"'  '"'"');
  reset(g);
  read(g, i); read(g, i);
  writeln(i:2, '"'"' done'"'"')
end.'

input=$'1.5\n\n  \n'
row read-real-past-end 'Read past the end of the file.' '4:12: run-time error: read past the end of the file' 'program p(input, output);
var r: real;
begin
  read(r); read(r);
  writeln(r:4:1, '"'"' done'"'"')
end.'

input=$'x\n'
row input-eoln-at-end 'EOLN at the end of the file.' '4:3: run-time error: EOLN at the end of the file: input' 'program p(input, output);
begin
  readln;
  if eoln then writeln('"'"'line end'"'"');
  writeln('"'"'done'"'"')
end.'

input='12'
row read-subrange 'Integer value out of range.' '4:8: run-time error: value 12 is outside 1..10 of n' 'program p(input, output);
var n: 1..10;
begin
  read(n);
  writeln('"'"'done'"'"')
end.'

input='Q'
row read-char-subrange 'Boolean or char value out of range.' '5:8: run-time error: value '"'"'Q'"'"' is outside '"'"'a'"'"'..'"'"'z'"'"' of a[i]' 'program p(input, output);
var a: array [1..3] of '"'"'a'"'"'..'"'"'z'"'"'; i: integer;
begin
  i := 2;
  read(a[i]);
  writeln('"'"'done'"'"')
end.'

row read-binary-subrange 'Integer value out of range.' '7:11: run-time error: value 99 is outside 0..9 of d' 'program p(output);
var f: file of integer; d: 0..9;
begin
  rewrite(f);
  write(f, 99);
  reset(f);
  read(f, d);
  writeln('"'"'done'"'"')
end.'

row write-file-subrange 'Integer value out of range.' '6:12: run-time error: value 10 is outside 0..9 of g^' 'program p(output);
var g: file of 0..9; i: integer;
begin
  rewrite(g);
  i := 10;
  write(g, i);
  writeln('"'"'done'"'"')
end.'

input='2.5e 3'
row read-real-exponent 'Number expected in input.' '4:3: run-time error: number expected in input' 'program p(input, output);
var x: real;
begin
  read(x);
  writeln('"'"'done'"'"')
end.'

# Variants: a field is used only while its variant's tag selects it, written or read, through a
# pointer, a with, an index or a var argument, in a nested variant part too.
row variant-read 'Integer value out of range.' '8:11: run-time error: field s.r of a variant that is not active' 'program p(output);
type kind = (circle, rect, dot);
  shape = record name: char; case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var s: shape;
begin
  s.k := circle; s.r := 2; s.name := '"'"'c'"'"';
  s.k := dot; s.h := 1;
  writeln(s.r);
  writeln('"'"'done'"'"')
end.'

row variant-write-pointer 'Integer value out of range.' '8:3: run-time error: field p^.w of a variant that is not active' 'program p(output);
type kind = (circle, rect, dot);
  shape = record case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var p: ^shape;
begin
  new(p);
  p^.k := circle;
  p^.w := 1;
  writeln('"'"'done'"'"')
end.'

row variant-scattered 'Integer value out of range.' '7:37: run-time error: field a[i].x of a variant that is not active' 'program p(output);
type four = 1..4; t = record case n: four of 1, 3: (x: integer); 2, 4: (y: integer) end;
var a: array [1..3] of t; i: integer;
begin
  i := 2;
  a[i].n := 3; a[i].x := 1;
  a[i].n := 4; a[i].y := 5; writeln(a[i].x);
  writeln('"'"'done'"'"')
end.'

row variant-char-tag 'Integer value out of range.' '6:27: run-time error: field v of a variant that is not active' 'program p(output);
type abcd = '"'"'a'"'"'..'"'"'d'"'"'; t = record case c: abcd of '"'"'a'"'"', '"'"'c'"'"': (u: integer); '"'"'b'"'"', '"'"'d'"'"': (v: integer) end;
var r: t;
begin
  r.c := '"'"'c'"'"';
  with r do begin u := 1; v := 2 end;
  writeln('"'"'done'"'"')
end.'

row variant-nested 'Integer value out of range.' '10:11: run-time error: field r.x of a variant that is not active' 'program p(output);
type t = record
    case num: boolean of
      true: (case int: boolean of true: (i: integer); false: (x: real));
      false: (ch: char)
  end;
var r: t;
begin
  r.num := true; r.int := true; r.i := 1;
  writeln(r.x);
  writeln('"'"'done'"'"')
end.'

row variant-var-argument 'Integer value out of range.' '8:8: run-time error: field r.i of a variant that is not active' 'program p(output);
type t = record case b: boolean of true: (i: integer); false: (c: char) end;
var r: t;
procedure set1(var n: integer); begin n := 1 end;
begin
  r.b := true; set1(r.i);
  r.b := false;
  set1(r.i);
  writeln('"'"'done'"'"')
end.'

# Case constants 65 apart and not consecutive: tested in two windows of members.
row variant-wide-scattered 'Integer value out of range.' '7:32: run-time error: field v.x of a variant that is not active' 'program p(output);
type big = 0..65; r = record case n: big of 0, 65: (x: integer);
  1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64: (y: integer) end;
var v: r; i: integer;
begin
  v.n := 0; v.x := 1; v.n := 65; v.x := 2; v.n := 64; v.y := 3;
  i := 40; v.n := i; v.y := 4; v.x := 5;
  writeln('"'"'done'"'"')
end.'

# new with tags: dispose names the same variants, and the record is never used whole.
row dispose-other-tags 'Integer value out of range.' '8:11: run-time error: p^ was created by new with other tags than dispose gives' 'program p(output);
type kind = (circle, rect, dot);
  shape = record case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var p: ^shape;
begin
  new(p, circle);
  p^.k := circle;
  dispose(p, rect);
  writeln('"'"'done'"'"')
end.'

row dispose-without-tags 'Integer value out of range.' '7:11: run-time error: p^ was created by new with tags, and dispose gives none' 'program p(output);
type kind = (circle, rect, dot);
  shape = record case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var p: ^shape;
begin
  new(p, dot);
  dispose(p);
  writeln('"'"'done'"'"')
end.'

row dispose-tags-of-plain-new 'Integer value out of range.' '7:11: run-time error: a[2]^ was created by new without tags, and dispose gives some' 'program p(output);
type kind = (circle, rect, dot);
  shape = record case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var a: array [1..2] of ^shape;
begin
  new(a[2]);
  dispose(a[2], rect);
  writeln('"'"'done'"'"')
end.'

row whole-source 'Integer value out of range.' '8:8: run-time error: p^ was created by new with tags: it cannot be used whole' 'program p(output);
type kind = (circle, rect, dot);
  shape = record case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var p: ^shape; s: shape;
begin
  new(p, circle);
  p^.k := circle; p^.r := 1;
  s := p^;
  writeln('"'"'done'"'"')
end.'

row whole-target 'Integer value out of range.' '8:3: run-time error: p^ was created by new with tags: it cannot be used whole' 'program p(output);
type kind = (circle, rect, dot);
  shape = record case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var p: ^shape; s: shape;
begin
  new(p, rect);
  s.k := rect; s.w := 1; s.h := 2;
  p^ := s;
  writeln('"'"'done'"'"')
end.'

row whole-var-argument 'Integer value out of range.' '9:8: run-time error: p^ was created by new with tags: it cannot be used whole' 'program p(output);
type kind = (circle, rect, dot);
  shape = record case k: kind of circle: (r: real); rect, dot: (w, h: real) end;
var p: ^shape;
procedure show(var s: shape); begin writeln(ord(s.k)) end;
begin
  new(p, dot);
  p^.k := dot;
  show(p^);
  writeln('"'"'done'"'"')
end.'

# A with's record is free, but not a record passed by value inside its designator.
row whole-value-argument-in-with 'Integer value out of range.' '10:12: run-time error: p^ was created by new with tags: it cannot be used whole' 'program p(output);
type kind = (a, b); r = record case k: kind of a: (x: integer); b: (y: real) end;
var p: ^r; t: array [1..2] of ^r;
function g(v: r): integer; begin g := 1 end;
begin
  new(t[1]); t[1]^.k := a; t[1]^.x := 1;
  new(p, a); p^.k := a; p^.x := 2;
  with p^ do x := 3;
  with t[g(t[1]^)]^ do x := 4;
  with t[g(p^)]^ do x := 5;
  writeln('"'"'done'"'"')
end.'

[ $failed = 0 ] && echo "ok"
exit $failed
