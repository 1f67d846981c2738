#!/usr/bin/env bash
# The compiler's own cases: bad programs with their exact first diagnostic, hostile input, and
# the examples compiled and run against the output of their hand-written p-code.
# usage: run.sh ZUVU-PC ZUVU SOURCE-DIR
set -u
pc=$1 zuvu=$2 src=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# bad program | expected first line of the diagnostics
check_bad() {
  local name=$1 expect=$2
  printf '%s' "$prog" > "$work/$name.pas"
  local out
  out=$(cd "$work" && "$pc" "$name.pas" 2>&1)
  local status=$?
  local first=${out%%$'\n'*}
  if [ $status -ne 1 ] || [ "$first" != "$expect" ] || [ -e "$work/$name.pcd" ]; then
    echo "FAIL $name: status $status, got: $first"
    echo "     expected: $expect"
    fail=1
  fi
}

prog=$'program p(output);\nbegin\n  x := 1\nend.\n'
check_bad undeclared "undeclared.pas:3:3: error: 'x' is not declared"
# A byte order mark before the heading is skipped; columns on the first line leave it out.
prog=$'\xEF\xBB\xBFprogram p(output) x;\nbegin\nend.\n'
check_bad bom "bom.pas:1:19: error: expected ';', found 'x'"
prog=$'program p(output);\nvar i: integer;\nbegin\n  i := 40000\nend.\n'
check_bad big "big.pas:4:8: error: the number 40000 is beyond the machine's integers (maxint is 32767)"
prog=$'program p(output);\nvar s: set of char;\nbegin\nend.\n'
check_bad setofchar "setofchar.pas:2:8: error: sets hold the values 0..63 only; this base type's values run from 0 to 255"
# A goto out of a routine reaches only a statement of its block's outermost sequence.
prog=$'program p(output);\nlabel 9;\nvar i: integer;\nprocedure q;\nbegin\n  goto 9\nend;\nbegin\n  for i := 1 to 2 do begin\n    9: q\n  end\nend.\n'
check_bad gotoout "gotoout.pas:10:5: error: label 9 is the target of a goto out of a procedure or function and must prefix one of its block's outermost statements"
# Conformability of a conformant array parameter's actual, and its bound identifiers read only.
cf_head=$'program p(output);\ntype s = 1..10;\nvar a: array [0..5] of integer; b: array [1..6] of integer;\n  c: array [1..5] of char; e: array [\'a\'..\'e\'] of integer; f: array [1..6] of real;\n  i: integer;\n'
cf_q=$'procedure q(var x: array [lo..hi: integer] of integer);\n'
cf_row() {
  prog="$cf_head$2"$'\nbegin\nend.\n'
  check_bad "$1" "$1.pas:$3"
}
cf_row cfbounds $'procedure q(var x: array [lo..hi: s] of integer);\nbegin\nend;\nbegin\n  q(a)\nend;' \
  "10:5: error: the array's bounds 0..5 are outside the parameter's index type 1..10"
cf_row cfelem "$cf_q"$'begin\nend;\nbegin\n  q(f)\nend;' \
  "10:5: error: the array's components are not of the parameter's component type integer"
cf_row cfpacked $'procedure q(var x: packed array [lo..hi: integer] of char);\nbegin\nend;\nbegin\n  q(c)\nend;' \
  "10:5: error: the array is not packed; the conformant array parameter is"
cf_row cfindex "$cf_q"$'begin\nend;\nbegin\n  q(e)\nend;' \
  "10:5: error: the array's index type is not of the parameter's index type integer"
cf_row cfnotarray "$cf_q"$'begin\nend;\nbegin\n  q(i)\nend;' \
  "10:5: error: a conformant array parameter needs an array"
cf_row cfsame $'procedure q(var x, y: array [lo..hi: integer] of integer);\nbegin\nend;\nbegin\n  q(a, b)\nend;' \
  "10:8: error: the arrays passed for one conformant array schema must be of one type"
cf_row cfassign "$cf_q"$'begin\n  lo := 2\nend;' "8:3: error: the bound identifier 'lo' cannot be assigned"
cf_row cfvararg "$cf_q"$'procedure r(var i: integer);\nbegin\nend;\nbegin\n  r(hi)\nend;' \
  "11:5: error: a var parameter needs a variable"
cf_row cffor "$cf_q"$'begin\n  for lo := 1 to 2 do\nend;' \
  "8:7: error: the control variable 'lo' must be declared in this block's var part"
cf_row cfpacked2 $'procedure q(var x: packed array [lo..hi: integer; m..n: integer] of char);\nbegin\nend;' \
  "6:69: error: a packed conformant array has one index range, not several"
cf_row cfstring $'procedure q(c: packed array [lo..hi: s] of char);\nbegin\nend;\nbegin\n  q(\'abcdefghijk\')\nend;' \
  "10:5: error: the string's bounds 1..11 are outside the parameter's index type 1..10"
cf_row cfvalue $'procedure q(x: array [lo..hi: integer] of integer);\nbegin\nend;\nbegin\n  q(3)\nend;' \
  "10:5: error: a conformant array parameter needs an array"
cf_row cfheading $'procedure w(var x: array [lo..hi: char] of integer);\nbegin\nend;\nprocedure q(procedure f(var y: array [l..h: integer] of integer));\nbegin\nend;\nbegin\n  q(w)\nend;' \
  "13:5: error: the parameters of 'w' do not match the parameter's heading"
cf_row cfpackz $'procedure q(var z: packed array [lo..hi: integer] of char);\nbegin\n  unpack(z, c, 1)\nend;' \
  "8:10: error: unpack takes no conformant array as its packed array"
cf_row cfwhole "$cf_q"$'begin\n  x := b\nend;' "8:8: error: cannot assign an array to an array"
prog=$'program p(output);\nbegin\n  writeln(\'abc)\nend.\n'
check_bad string "string.pas:3:11: error: unterminated string"
prog=$'program p(output);\n{ never closed\nbegin\nend.\n'
check_bad comment "comment.pas:2:1: error: unterminated comment"
prog=''
check_bad empty "empty.pas:1:1: error: the file is empty: expected 'program'"
prog=$'program p(output);\nvar i: integer;\nbegin\n  i := 1;\n  i := i +\nend.\n'
check_bad expr "expr.pas:6:1: error: expected an expression, found 'end'"
prog=$'program p(output);\nvar a: array [1..3] of integer;\nbegin\n  a[4] := 1\nend.\n'
check_bad index "index.pas:4:4: error: the index 4 is outside the array's bounds 1..3"
prog=$'program p(output);\nvar i: integer;\nbegin\n  for i := 1 to 3 do i := 2\nend.\n'
check_bad forvar "forvar.pas:4:22: error: the control variable 'i' of a running for loop cannot be assigned"
prog=$'program p(output);\nbegin\n  writeln(1 mod 0)\nend.\n'
check_bad modzero "modzero.pas:3:13: error: the right operand of 'mod' must be positive"
prog=$'program p(output);\nbegin\n  writeln(1.5:6:2, \'ab\':5:2)\nend.\n'
check_bad precision "precision.pas:3:20: error: only a number is written with a precision, not a string"
# A tag without its type: reported, not a crash.
prog=$'program p(output);\ntype r = record case k: 1 of 1: (a: integer) end;\nbegin\nend.\n'
check_bad tagconst "tagconst.pas:2:25: error: expected the tag's type, found '1'"
prog=$'program p(output);\nvar a: record case d: of true: () end;\nbegin\nend.\n'
check_bad tagnone "tagnone.pas:2:23: error: expected the tag's type, found 'of'"
prog=$'program p(output)\nbegin\nend.\n'
check_bad semi "semi.pas:2:1: error: expected ';', found 'begin'"

# Static rules of the language: the parts of a block, labels, names, pointers and tokens.
prog=$'program p(output);\nvar i: integer;\nconst c = 1;\nbegin\nend.\n'
check_bad partorder "partorder.pas:3:1: error: the const part must come before the var part (a block declares label, const, type, var, then procedures and functions)"
prog=$'program p(output);\nprocedure q;\nbegin\nend;\ntype t = integer;\nbegin\nend.\n'
check_bad typeafterproc "typeafterproc.pas:5:1: error: the type part must come before the procedures and functions (a block declares label, const, type, var, then procedures and functions)"
prog=$'program p(output);\nprocedure q;\nvar i: integer;\nvar j: integer;\nbegin\nend;\nbegin\nend.\n'
check_bad parttwice "parttwice.pas:4:1: error: this block already has a var part"
prog=$'program p(output);\nlabel 1, 2, 1;\nbegin\n  1: 2:\nend.\n'
check_bad labeltwice "labeltwice.pas:2:13: error: label 1 is already declared"
prog=$'program p(output);\nconst k = 1;\nprocedure q;\nconst j = k; k = 2;\nbegin\nend;\nbegin\nend.\n'
check_bad usedbefore "usedbefore.pas:4:14: error: 'k' is used in this block on line 4 before this definition"
prog=$'program p(output);\nconst one = 1;\nprocedure q;\nconst one = one;\nbegin\nend;\nbegin\nend.\n'
check_bad constself "constself.pas:4:7: error: 'one' is used in this block on line 4 before this definition"
prog=$'program p(output);\ntype r = integer;\nprocedure q;\ntype r = record a: r end;\nbegin\nend;\nbegin\nend.\n'
check_bad typeself "typeself.pas:4:6: error: 'r' is used in this block on line 4 before this definition"
prog=$'program p(output);\nprocedure q;\nvar p: ^nosuchtype;\nbegin\nend;\nbegin\nend.\n'
check_bad pointervar "pointervar.pas:3:9: error: the pointer's target type 'nosuchtype' is not declared"
# A constant set is a set value only with its members in 0..63 (beyond them only for `in`).
prog=$'program p(output);\nvar s: set of 0..63;\nbegin\n  s := [1, 64, -1]\nend.\n'
check_bad setwide "setwide.pas:4:12: error: a set's members must be in 0..63 on this machine"
prog=$'program p(output);\nvar s: set of 0..63;\nbegin\n  if s <= [3..70] then\nend.\n'
check_bad setwidecompare "setwidecompare.pas:4:12: error: a set's members must be in 0..63 on this machine"
prog=$'program p(output);\nvar s: set of 0..63;\nbegin\n  s := s + [-1]\nend.\n'
check_bad setwideunion "setwideunion.pas:4:13: error: a set's members must be in 0..63 on this machine"
prog=$'program p(output);\nbegin\n  writeln(8div 2)\nend.\n'
check_bad separator "separator.pas:3:12: error: a separator is needed between the number '8' and 'div'"
prog=$'program p(output);\nvar r: real;\nbegin\n  r := 1.0e99999\nend.\n'
check_bad realrange "realrange.pas:4:8: error: the real number 1.0e99999 is beyond the machine's reals"

prog=$'program p(output);\nfunction f(n: integer): integer;\nbegin\n  writeln(n)\nend;\nbegin\n  writeln(f(1))\nend.\n'
check_bad noresult "noresult.pas:2:10: error: the function 'f' never assigns its result"
prog=$'program p(output);\nvar a: packed array [1..3] of \'a\'..\'z\';\nbegin\n  a := \'abc\'\nend.\n'
check_bad notstring "notstring.pas:4:8: error: cannot assign a string to an array"
# Var parameters: an actual of the formal's own type (not a subrange of it), neither a tag field
# nor a component of a packed variable, also when a with statement names it.
prog=$'program p(output);\ntype small = 1..10;\nvar s: small;\nprocedure bump(var n: integer);\nbegin\n  n := n + 1\nend;\nbegin\n  s := 1;\n  bump(s)\nend.\n'
check_bad varsubrange "varsubrange.pas:10:8: error: the variable's type is not the parameter's type"
prog=$'program p(output);\ntype r = record case k: boolean of true: (a: integer); false: () end;\nvar x: r;\nprocedure q(var b: boolean);\nbegin\nend;\nbegin\n  q(x.k)\nend.\n'
check_bad vartag "vartag.pas:8:5: error: a variant part's tag field cannot be passed as a var parameter"
prog=$'program p(output);\nvar s: packed array [1..3] of char;\nprocedure q(var c: char);\nbegin\nend;\nbegin\n  q(s[1])\nend.\n'
check_bad varpacked "varpacked.pas:7:5: error: a component of a packed variable cannot be passed as a var parameter"
prog=$'program p(output);\ntype pr = packed record a: integer end;\nvar x: pr;\nprocedure q(var n: integer);\nbegin\nend;\nbegin\n  with x do q(a)\nend.\n'
check_bad varpackedwith "varpackedwith.pas:8:15: error: a component of a packed variable cannot be passed as a var parameter"
prog=$'program p(output);\ntype inner = record a: integer end;\n  outer = packed record i: inner end;\nvar x: outer;\nprocedure q(var n: integer);\nbegin\nend;\nbegin\n  with x.i do q(a)\nend.\n'
check_bad varwithinner "varwithinner.pas:9:17: error: a component of a packed variable cannot be passed as a var parameter"
# Routine parameters: the actual's heading congruent with the formal's (kinds, identical types,
# the result type), nested headings too, and a standard function's own heading.
prog=$'program p(output);\ntype small = 1..10;\nfunction g(x: small): integer;\nbegin\n  g := x\nend;\nprocedure q(function f(x: integer): integer);\nbegin\nend;\nbegin\n  q(g)\nend.\n'
check_bad congruentparams "congruentparams.pas:11:5: error: the parameters of 'g' do not match the parameter's heading"
prog=$'program p(output);\ntype small = 1..10;\nfunction g(x: integer): small;\nbegin\n  g := 1\nend;\nprocedure q(function f(x: integer): integer);\nbegin\nend;\nbegin\n  q(g)\nend.\n'
check_bad congruentresult "congruentresult.pas:11:5: error: the result type of 'g' is not the parameter's"
prog=$'program p(output);\nprocedure r(function f(x: char): integer);\nbegin\nend;\nprocedure q(procedure h(function f(x: integer): integer));\nbegin\nend;\nbegin\n  q(r)\nend.\n'
check_bad congruentnested "congruentnested.pas:9:5: error: the parameters of 'r' do not match the parameter's heading"
prog=$'program p(output);\nprocedure q(function f(x: integer): real);\nbegin\nend;\nbegin\n  q(sqrt)\nend.\n'
check_bad congruentstd "congruentstd.pas:6:5: error: 'sqrt' does not match the parameter's heading"
# Standard procedures' arguments: dispose takes any pointer value (not another type), a
# precision is for reals only, constant widths and precisions are at least 1, a binary file is
# read into a variable its component can be assigned to, and a sign needs a number.
prog=$'program p(output);\nvar i: integer;\nbegin\n  dispose(i + 1)\nend.\n'
check_bad disposevalue "disposevalue.pas:4:11: error: a pointer is needed here"
prog=$'program p(output);\nvar i: integer;\nbegin\n  i := 2;\n  writeln(i:6:1)\nend.\n'
check_bad writeintprecision "writeintprecision.pas:5:11: error: only a real is written with a precision, not integer"
prog=$'program p(output);\nbegin\n  writeln(\'a\':0)\nend.\n'
check_bad widthzero "widthzero.pas:3:15: error: a field width must be at least 1, not 0"
prog=$'program p(output);\nvar r: real;\nbegin\n  r := 1.5;\n  writeln(r:-3:2)\nend.\n'
check_bad widthnegative "widthnegative.pas:5:13: error: a field width must be at least 1, not -3"
prog=$'program p(output);\nconst d = 0;\nbegin\n  writeln(1.5:6:d)\nend.\n'
check_bad precisionzero "precisionzero.pas:4:17: error: a precision must be at least 1, not 0"
prog=$'program p(output);\nvar f: file of integer; c: char;\nbegin\n  reset(f);\n  read(f, c)\nend.\n'
check_bad readfile "readfile.pas:5:11: error: the variable's type is not the file's"
prog=$'program p(output);\nvar c: char;\nbegin\n  c := \'a\';\n  writeln(ord(+c))\nend.\n'
check_bad signchar "signchar.pas:5:15: error: a sign needs an integer or real operand"
prog=$'program p(output);\nvar b: boolean;\nbegin\n  b := -true\nend.\n'
check_bad signboolean "signboolean.pas:4:8: error: a sign needs an integer or real operand"
# A goto reaches a statement of a sequence around it, or the statement it is in: not one inside
# a structured statement (if, compound, for, case arm) from outside it, forward or back.
prog=$'program p(output);\nlabel 1;\nvar i: integer;\nbegin\n  i := 0;\n  goto 1;\n  if i > 0 then\n    1: writeln(i)\nend.\n'
check_bad gotointoif "gotointoif.pas:6:8: error: a goto cannot enter a structured statement from outside it (label 1 is set inside one)"
prog=$'program p(output);\nlabel 1;\nvar i: integer;\nbegin\n  i := 0;\n  begin\n    1: i := i + 1\n  end;\n  if i < 3 then goto 1\nend.\n'
check_bad gotointocompound "gotointocompound.pas:9:22: error: a goto cannot enter a structured statement from outside it (label 1 is set inside one)"
prog=$'program p(output);\nlabel 1;\nvar i, j: integer;\nbegin\n  j := 0;\n  if j = 0 then goto 1;\n  for i := 1 to 3 do begin\n    j := j + i;\n    1: writeln(j)\n  end\nend.\n'
check_bad gotointofor "gotointofor.pas:6:22: error: a goto cannot enter a structured statement from outside it (label 1 is set inside one)"
prog=$'program p(output);\nlabel 1;\nvar i: integer;\nbegin\n  i := 2;\n  case i of\n    1: 1: writeln(i);\n    2: goto 1\n  end\nend.\n'
check_bad gotointocase "gotointocase.pas:8:13: error: a goto cannot enter a structured statement from outside it (label 1 is set inside one)"
# A for loop's control variable is a variable of its block's own var part, which no routine
# declared in the block assigns, passes as a var argument or reads into.
prog=$'program p(output);\nvar i: integer;\nprocedure q;\nbegin\n  for i := 1 to 3 do writeln(i)\nend;\nbegin\n  q\nend.\n'
check_bad forglobal "forglobal.pas:5:7: error: the control variable 'i' must be declared in this block's var part"
prog=$'program p(output);\nprocedure q(n: integer);\nbegin\n  for n := 1 to 3 do writeln(n)\nend;\nbegin\n  q(1)\nend.\n'
check_bad forparam "forparam.pas:4:7: error: the control variable 'n' must be declared in this block's var part"
prog=$'program p(output);\nvar i: integer;\nprocedure q;\nbegin\n  i := 0\nend;\nbegin\n  for i := 1 to 3 do writeln(i)\nend.\n'
check_bad forthreatassign "forthreatassign.pas:8:7: error: the control variable 'i' may be changed by 'q' (line 5), a routine declared in this block"
prog=$'program p(input, output);\nvar i: integer;\nprocedure q;\nbegin\n  read(i)\nend;\nbegin\n  for i := 1 to 3 do writeln(i)\nend.\n'
check_bad forthreatread "forthreatread.pas:8:7: error: the control variable 'i' may be changed by 'q' (line 5), a routine declared in this block"
prog=$'program p(output);\nprocedure r(var n: integer);\nbegin\n  n := 0\nend;\nprocedure q;\nvar i: integer;\n  procedure s;\n  begin\n    r(i)\n  end;\nbegin\n  for i := 1 to 3 do writeln(i)\nend;\nbegin\n  q\nend.\n'
check_bad forthreatvar "forthreatvar.pas:13:7: error: the control variable 'i' may be changed by 's' (line 10), a routine declared in this block"
# pack and unpack: the unpacked array, the packed one, components of one type, an index of the
# unpacked array's index type within its bounds.
prog=$'program p(output);\nvar a: array [1..4] of char; z: array [1..2] of char;\nbegin\n  pack(a, 1, z)\nend.\n'
check_bad packunpacked "packunpacked.pas:4:14: error: pack needs a packed array variable here"
prog=$'program p(output);\nvar a: packed array [1..4] of char; z: packed array [1..2] of char;\nbegin\n  pack(a, 1, z)\nend.\n'
check_bad packfirstpacked "packfirstpacked.pas:4:8: error: pack needs an unpacked array variable here"
prog=$'program p(output);\nvar a: array [1..4] of char; z: packed array [1..2] of integer;\nbegin\n  pack(a, 1, z)\nend.\n'
check_bad packelem "packelem.pas:4:14: error: the arrays of pack must have components of the same type"
prog=$'program p(output);\nvar a: array [1..4] of char; z: packed array [1..2] of char;\nbegin\n  pack(a, \'x\', z)\nend.\n'
check_bad packindex "packindex.pas:4:11: error: the index's type does not match the array's index type"
prog=$'program p(output);\nvar a: array [1..4] of char; z: packed array [1..2] of char;\nbegin\n  unpack(z, a, 5)\nend.\n'
check_bad unpackindex "unpackindex.pas:4:16: error: the index 5 is outside the array's bounds 1..4"
# Variant parts: an ordinal tag type, each of its values in exactly one variant, ';' after a fixed part.
prog=$'program p(output);\ntype r = record case k: real of 1: () end;\nbegin\nend.\n'
check_bad tagreal "tagreal.pas:2:25: error: the tag's type must be an ordinal type, not real"
prog=$'program p(output);\ntype r = record case k: boolean of false: (); 1: () end;\nbegin\nend.\n'
check_bad tagtype "tagtype.pas:2:47: error: the case constant is not of the tag's type (boolean)"
prog=$'program p(output);\ntype s = 1..3;\n  r = record case k: s of 1, 2: (); 4: () end;\nbegin\nend.\n'
check_bad tagrange "tagrange.pas:3:37: error: the case constant 4 is outside the tag's values 1..3"
prog=$'program p(output);\ntype c = (red, green, blue);\n  r = record case c of red, green: (a: integer); green, blue: () end;\nbegin\nend.\n'
check_bad tagtwice "tagtwice.pas:3:50: error: the case constant green already has its variant"
prog=$'program p(output);\ntype c = (red, green, blue);\nvar r: record\n  a: real;\n  case k: c of red: (b: integer); blue: (case d: boolean of true, false: ())\n  end;\nbegin\nend.\n'
check_bad tagmissing "tagmissing.pas:5:3: error: the variant part has no variant for green; every value of the tag's type needs one"
prog=$'program p(output);\ntype r = record a: integer case b: boolean of true, false: () end;\nbegin\nend.\n'
check_bad tagsemi "tagsemi.pas:2:28: error: expected ';', found 'case'"
# A constant set assigned or passed to a set type holds only members of its base type.
prog=$'program p(output);\ntype small = 1..5;\nvar s: set of small;\nbegin\n  s := [2, 7]\nend.\n'
check_bad setmember "setmember.pas:5:8: error: the set member 7 is outside the values 1..5 of the set's base type"
prog=$'program p(output);\ntype c = (red, green, blue); cs = set of red..green;\nprocedure q(t: cs);\nbegin\nend;\nbegin\n  q([green..blue])\nend.\n'
check_bad setargument "setargument.pas:7:5: error: the set member blue is outside the values red..green of the set's base type"
# The machine's limits, named with their figures.
prog=$'program p(output);\nprocedure t(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p: integer);\nbegin\nend;\nbegin\nend.\n'
check_bad paramcells "paramcells.pas:2:11: error: 't' has 16 parameter cells; a call on this machine passes at most 15"
prog=$'program p(output);\nprocedure q(procedure r(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o: integer));\nbegin\nend;\nbegin\nend.\n'
check_bad formalcells "formalcells.pas:2:23: error: 'r' has 15 parameter cells; a call on this machine passes at most 14 to a procedure parameter"
prog=$(echo "program big(output);"; echo "var i: integer;"; echo "begin"
       for k in $(seq 700); do echo "  i := i + 1;"; done; echo "  writeln(i)"; echo "end.")
check_bad instructions "instructions.pas: error: the program needs 2,813 instructions; the machine holds 2,001"
prog=$(echo "program reals(output);"; echo "var r: real;"; echo "begin"
       for k in $(seq 80); do echo "  r := $k.5;"; done; echo "end.")
check_bad reals "reals.pas: error: the program needs 80 different real constants; the machine's table holds 78"
prog=$'program p(output);\nvar a: array [1..3000] of real;\nbegin\nend.\n'
check_bad store "store.pas:2:8: error: the array needs 24,000 bytes; the machine's store has 16,040 bytes in all"
# A string constant of any length is built from pieces; only the string table limits them.
prog="program p(output);
begin
  writeln('$(seq 1000 | tr -d '\n' | head -c 2600)')
end."
check_bad longstring "longstring.pas: error: the program's strings need 330 cells; the machine's string table holds 322"
prog="program p(output);
var f: text;
begin
  rewrite(f);
  rename(f, '$(printf '%080d' 0 | tr 0 n)')
end."
check_bad longname "longname.pas:5:3: error: a file's new name has at most 79 characters"

# Files inside records and arrays: such values are neither assigned nor passed by value.
prog=$'program p(output);\ntype r = record f: text; n: integer end;\nvar a, b: r;\nbegin\n  a := b\nend.\n'
check_bad fileassign "fileassign.pas:5:8: error: a record or array that holds a file cannot be assigned"
prog=$'program p(output);\ntype r = array [1..2] of text;\nprocedure q(x: r);\nbegin\nend;\nbegin\nend.\n'
check_bad filevalue "filevalue.pas:3:13: error: a record or array that holds a file can only be passed as a var parameter"
prog=$'program p(output);\ntype r = record f: text end;\nvar g: file of r;\nbegin\nend.\n'
check_bad fileoffiles "fileoffiles.pas:3:8: error: a file of files"

# Statements and standard procedures: one statement each in the same small program (its line
# 8), with the exact first diagnostic of each check (name | statement | line:column: message).
stmt_head=$'program p(input, output);\ntype pr = ^integer; r = record a: integer end; ft = file of integer;\nvar i: integer; c: char; x: real; p1: pr; rr: r; f: ft; t: text; a: array [1..9] of integer;\n  s: packed array [1..5] of char; sub: 1..10; q: array [1..2] of pr;\nfunction fn(q: integer): integer; begin fn := q end;\nprocedure fn2(var q: integer); begin q := 1 end;\nbegin\n  '
while IFS='|' read -r name statement expect; do
  prog="$stmt_head$statement"$'\nend.\n'
  check_bad "$name" "$name.pas:$expect"
done <<'ROWS'
readconst|read(1)|8:8: error: read needs a variable
readcontrol|for i := 1 to 2 do read(i)|8:27: error: the control variable of a running for loop cannot be read into
readrecord|read(rr)|8:8: error: cannot read a record
writerecord|write(rr)|8:9: error: cannot write a record
writebinary|write(f, 'a')|8:12: error: the value's type is not the file's
writelnbinary|writeln(f, 1)|9:1: error: writeln needs a text file
readlnbinary|readln(f)|9:1: error: readln needs a text file
conditiontype|while i do i := 0|8:9: error: a condition must be boolean, not integer
selectortype|case x of 1: end|8:3: error: the case selector must be of an ordinal type
caselabeltype|case i of 'a': end|8:13: error: the case label's type does not match the selector's
caselabeltwice|case i of 1, 1: end|8:16: error: the case label 1 occurs twice
caselabelrange|case i of 1..2: end|8:13: error: a range of case labels is not ISO Pascal
withint|with i do i := 0|8:8: error: 'with' needs a record variable, not integer
withconst|with 1 do i := 0|8:8: error: expected a record variable, found '1'
forreal|for x := 1 to 2 do i := 0|8:7: error: the control variable must be of an ordinal type
forfield|for rr.a := 1 to 2 do i := 0|8:7: error: the control variable must be of an ordinal type
forbounds|for i := 'a' to 2 do i := 0|8:7: error: the for loop's bounds must be of the control variable's type
fornested|for i := 1 to 2 do for i := 1 to 3 do c := 'x'|8:26: error: 'i' is already the control variable of an enclosing for loop
forinitial|for sub := 0 to 5 do i := 0|8:7: error: the initial value is outside the control variable's type
forvarparam|for i := 1 to 2 do fn2(i)|8:26: error: the control variable of a running for loop cannot be passed as a var parameter
assignfile|t := t|8:8: error: a file cannot be assigned
assignfunc|fn2 := 1|8:3: error: 'fn2' is not a variable
callfunc|fn(1)|8:3: error: 'fn' is a function: its result must be used
newint|new(i)|8:7: error: a pointer variable is needed here
newtag|new(p1, 1)|8:11: error: no variant of the record has this tag value
markelement|mark(q[i])|8:8: error: mark and release need an entire pointer variable
packint|pack(i, 1, s)|8:8: error: pack needs an array variable
unpackint|unpack(i, a, 1)|8:10: error: unpack needs two array variables
renamevar|rename(t, s)|8:3: error: rename needs a string constant as the new name
renamenotfile|rename(i, 'x')|8:3: error: rename needs a file variable
argvchar|argv(c, s)|8:8: error: argv needs an argument number
argvint|argv(1, i)|8:11: error: a string variable (packed array [1..n] of char) is needed here
filenameint|filename(i, s)|8:3: error: filename needs a file variable
getint|get(i)|8:7: error: a file variable is needed here
putmore|put(t, t)|8:10: error: too many arguments
resetnone|reset|8:3: error: a file argument is needed here
labelundeclared|7: i := 1|8:3: error: label 7 is not declared in this block
gotoundeclared|goto 5|8:8: error: label 5 is not declared
ROWS

# Hostile input: a diagnostic and status 1, never a crash or a hang.
hostile() {
  local name=$1
  local out status
  out=$(cd "$work" && timeout 20 "$pc" "$2" 2>&1)
  status=$?
  if [ $status -ne 1 ] || [ -z "$out" ]; then
    echo "FAIL hostile $name: status $status"
    fail=1
  fi
}
mkdir "$work/dir.pas"
hostile directory dir.pas
printf 'program p;\0begin end.\n' > "$work/nul.pas"
hostile nul nul.pas
head -c 4000 /dev/urandom > "$work/binary.pas"
hostile binary binary.pas
{ printf 'program p(output);\nbegin\n  writeln('; for i in $(seq 10000); do printf '('; done; printf '1'; for i in $(seq 10000); do printf ')'; done; printf ')\nend.\n'; } > "$work/deep.pas"
hostile deep deep.pas
{ printf 'program p(output);\nbegin\n'; for i in $(seq 10000); do printf 'begin '; done; printf '\nend.\n'; } > "$work/deepstmt.pas"
hostile deepstmt deepstmt.pas
{ printf 'program p(output);\nbegin\n  x := '; head -c 10000000 /dev/zero | tr '\0' '1'; printf '\nend.\n'; } > "$work/long.pas"
hostile longline long.pas
# Eight million empty statements: more symbols than the compiler keeps (its memory stays bounded).
{ printf 'program p(output);\nbegin\n'; head -c 8000000 /dev/zero | tr '\0' ';'; printf '\nend.\n'; } > "$work/symbols.pas"
hostile symbols symbols.pas
hostile missing no-such-file.pas

# An output that is the source itself is refused, and the source stays as it was.
printf 'program p(output);\nbegin\nend.\n' > "$work/same.pcd"
cp "$work/same.pcd" "$work/same.pas"
for call in "same.pcd" "same.pas -o same.pas"; do
  out=$(cd "$work" && "$pc" $call 2>&1)
  status=$?
  source=${call%% *}
  if [ $status -ne 1 ] || [ "$out" != "$source: error: the p-code file would replace the source; name another with -o" ] ||
     [ "$(head -1 "$work/$source")" != "program p(output);" ]; then
    echo "FAIL output over the source ($call): status $status, got: $out"
    fail=1
  fi
done
# A line end in the source's name or folder would break the symbol lines: refused, nothing written.
mkdir "$work/a
b"
printf 'program p(output);\nbegin\nend.\n' > "$work/a
b/x
y.pas"
cp "$work/a
b/x
y.pas" "$work/a
b/ok.pas"
for name in $'x\ny.pas' ok.pas; do
  out=$(cd "$work/a
b" && "$pc" "$name" -o out.pcd 2>&1)
  status=$?
  if [ $status -ne 1 ] || [ -z "$out" ] || [ -e "$work/a
b/out.pcd" ]; then
    echo "FAIL line end in the name ($name): status $status, got: $out"
    fail=1
  fi
done
(cd "$work/a
b" && "$pc" --relative ok.pas -o out.pcd) || { echo "FAIL --relative in a folder with a line end"; fail=1; }
# An output that is not a regular file is written as it stands, not replaced by one: a link to
# a device, a named pipe; a link to the source is the source.
ln -s /dev/null "$work/null.pcd"
ln -s /dev/full "$work/full.pcd"
ln -s same.pas "$work/link.pcd"
mkfifo "$work/fifo.pcd"
(cd "$work" && "$pc" same.pas -o null.pcd) && [ -L "$work/null.pcd" ] ||
  { echo "FAIL a link to /dev/null was not written through"; fail=1; }
out=$(cd "$work" && "$pc" same.pas -o full.pcd 2>&1)
[ $? -eq 1 ] && [ "$out" = "full.pcd: error: cannot write: No space left on device" ] && [ -L "$work/full.pcd" ] ||
  { echo "FAIL a link to /dev/full: $out"; fail=1; }
out=$(cd "$work" && "$pc" same.pas -o link.pcd 2>&1)
[ $? -eq 1 ] && [ -L "$work/link.pcd" ] && [ "$(head -1 "$work/same.pas")" = "program p(output);" ] ||
  { echo "FAIL a link to the source: $out"; fail=1; }
timeout 10 cat "$work/fifo.pcd" > "$work/fifo.out" &
reader=$!
(cd "$work" && timeout 10 "$pc" same.pas -o fifo.pcd) && wait $reader && [ -p "$work/fifo.pcd" ] &&
  head -1 "$work/fifo.out" | grep -qx 'i symbols 1 zuvu-pc-1.0.0' ||
  { echo "FAIL a named pipe was not written through"; fail=1; }
out=$(cd "$work" && "$pc" same.pas -o - 2>&1 >/dev/full)
[ $? -eq 1 ] && [ "$out" = "zuvu-pc: error: cannot write to standard output: No space left on device" ] ||
  { echo "FAIL -o - on a full device: $out"; fail=1; }
# The p-code file gets the rights the umask allows, as any new file.
(cd "$work" && umask 027 && "$pc" same.pas -o umask.pcd)
[ "$(stat -c %a "$work/umask.pcd")" = 640 ] || { echo "FAIL umask 027: $(stat -c %a "$work/umask.pcd")"; fail=1; }

# The examples: compiled output runs as the hand-written p-code does.
cp "$src/examples/poem.txt" "$work/"
cp "$src/examples/numbers.txt" "$work/"
for ex in hello lines sortlist squares; do
  "$pc" --relative "$src/examples/$ex.pas" -o "$work/$ex.pcd" || { echo "FAIL $ex does not compile"; fail=1; continue; }
  args=()
  [ $ex = lines ] && args=("$work/poem.txt")
  want=$(cd "$work" && "$zuvu" /d- "$src/examples/$ex.pcd" "${args[@]}" <numbers.txt 2>&1)
  got=$(cd "$work" && "$zuvu" /d- "$work/$ex.pcd" "${args[@]}" <numbers.txt 2>&1)
  # The committed p-code is the compiler's: the same instructions, whatever path it was made at.
  cmp -s <(grep -v '^i source' "$src/examples/$ex.pcd") <(grep -v '^i source' "$work/$ex.pcd") ||
    { echo "FAIL examples/$ex.pcd is not what zuvu-pc makes of $ex.pas"; fail=1; }
  [ "$want" = "$got" ] || { echo "FAIL $ex: the compiled program prints something else"; diff <(echo "$want") <(echo "$got"); fail=1; }
done

# Fixed-point reals, ISO mod, sets and the symbol header.
cat > "$work/iso.pas" <<'PAS'
program iso(output);
type colour = (red, green, blue);
var r: real; i: integer; c: char; s: set of colour;
begin
  r := 2.5;
  writeln(r:6:2, '|', -1.25:7:1, '|', 0.05:5:2, '|', 12.0:1:1, '|', 3.14159:8:3);
  i := -7;
  writeln(i mod 3:3, 7 mod 3:3, i div 2:3);
  c := 'q';
  writeln(c in ['a'..'z', '_'], ' ', c in ['0'..'9']);
  s := [red, blue];
  writeln(green in s, ' ', blue in s, true:6)
end.
PAS
"$pc" "$work/iso.pas" -o "$work/iso.pcd" || { echo "FAIL iso does not compile"; fail=1; }
got=$("$zuvu" /d- "$work/iso.pcd" 2>&1 | tail -4)
want="  2.50|   -1.3| 0.05|12.0|   3.142
  2  1 -3
 true false
false  true  true"
[ "$got" = "$want" ] || { echo "FAIL iso output:"; echo "$got"; fail=1; }
head -1 "$work/iso.pcd" | grep -qx 'i symbols 1 zuvu-pc-1.0.0' || { echo "FAIL symbol header"; fail=1; }
"$pc" "$work/iso.pas" -o - | cmp -s - "$work/iso.pcd" || { echo "FAIL -o - differs"; fail=1; }

# Input as ISO defines it: eoln, eof and input^ look at the next character, and the numbers and
# characters read after a look start from that character (the same output as fpc -Miso).
cat > "$work/look.pas" <<'PAS'
program look(input, output);
var i: integer; r: real; c: char;
begin
  while not eoln do begin read(i); write(i:4) end;
  readln; writeln;
  read(r); write(r:8:3);
  read(r); writeln(r:10:4);
  readln;
  c := input^; read(c); write('[', c, input^, ']');
  get(input); writeln('[', input^, ']');
  readln;
  while not eof do begin readln(i); write(i:3) end;
  writeln
end.
PAS
"$pc" "$work/look.pas" -o "$work/look.pcd" || { echo "FAIL look does not compile"; fail=1; }
got=$(printf '12 5 -30\n2.5e1 -0.125\nabcd\n1\n2\n3\n' | "$zuvu" /d- "$work/look.pcd" 2>&1 | tail -4)
want="  12   5 -30
  25.000   -0.1250
[ab][c]
  1  2  3"
[ "$got" = "$want" ] || { echo "FAIL look output:"; echo "$got"; fail=1; }

# ISO mod keeps its correction wherever a negative value can reach it, whichever way it gets
# there (the compiler drops the correction only for values it can show are not negative).
cat > "$work/rng.pas" <<'PAS'
program rng(input, output);
type vec = array [1..3] of integer;
var x, y, k: integer; a, b: vec;
procedure neg(var v: integer); begin v := -8 end;
function f(n: integer): integer; begin f := n - 10 end;
begin
  x := 5; x := x - 12; write(x mod 3:3);
  neg(y); write(y mod 3:3);
  read(k); write(k mod 3:3);
  a[1] := 4; a[2] := -4; write(a[2] mod 3:3);
  b := a; write(b[2] mod 5:3);
  write(f(3) mod 4:3);
  for k := 2 downto -2 do write(k mod 3:2);
  x := 0; while x > -3 do x := x - 1; write(x mod 4:3);
  writeln
end.
PAS
"$pc" "$work/rng.pas" -o "$work/rng.pcd" || { echo "FAIL rng does not compile"; fail=1; }
got=$(echo -7 | "$zuvu" /d- "$work/rng.pcd" 2>&1 | tail -1)
[ "$got" = "  2  1  2  2  1  1 2 1 0 2 1  1" ] || { echo "FAIL rng output: $got"; fail=1; }

# zuvu prog.pas: compiled in memory, then run as its p-code file would be, file arguments as
# given; errors end the call with the diagnostics and status 1. Nothing is left in the folder.
mkdir "$work/direct"
cat > "$work/direct/copy.pas" <<'PAS'
program copy(data, output);
var data: text; c: char;
begin
  reset(data);
  while not eof(data) do begin
    while not eoln(data) do begin read(data, c); write(c) end;
    readln(data); writeln
  end;
  halt(3)
end.
PAS
printf 'one\ntwo\n' > "$work/direct/lines.data"
printf 'program bad(output);\nbegin\n  x := 1\nend.\n' > "$work/direct/bad.pas"
before=$(ls "$work/direct")
got=$(cd "$work/direct" && "$zuvu" /q /d- copy.pas lines.data 2>&1; echo "status $?")
[ "$got" = $'one\ntwo\nstatus 3' ] || { echo "FAIL zuvu copy.pas: $got"; fail=1; }
got=$(cd "$work/direct" && "$zuvu" /q /d- bad.pas 2>&1 >/dev/null; echo "status $?")
[ "$got" = $'bad.pas:3:3: error: \'x\' is not declared\n    x := 1\n    ^\nstatus 1' ] ||
  { echo "FAIL zuvu bad.pas: $got"; fail=1; }
[ "$(cd "$work/direct" && "$zuvu" /q /d- bad.pas 2>/dev/null)" = "" ] ||
  { echo "FAIL zuvu bad.pas printed on standard output"; fail=1; }
[ "$(ls "$work/direct")" = "$before" ] || { echo "FAIL zuvu prog.pas left files: $(ls "$work/direct")"; fail=1; }
# zuvu runs the zuvu-pc beside it, with the undefined marks when the run checks (a for
# variable after its loop has no value), and says so when zuvu-pc is not there.
printf 'program p(output);\nvar i, n: integer;\nbegin\n  n := 0;\n  for i := 1 to 3 do n := n + i;\n  writeln(n + i: 1)\nend.\n' > "$work/direct/after.pas"
got=$(cd "$work/direct" && "$zuvu" /q /d- /u after.pas 2>&1 >/dev/null; echo "status $?")
[ "$got" = $'after.pas:6:3: run-time error: undefined value of i\nstatus 1' ] ||
  { echo "FAIL zuvu /u after.pas: $got"; fail=1; }
got=$(cd "$work/direct" && "$zuvu" /q /d- after.pas 2>&1; echo "status $?")
[ "$got" = $'10\nstatus 0' ] || { echo "FAIL zuvu after.pas: $got"; fail=1; }
rm "$work/direct/after.pas"
mkdir "$work/alone"
cp "$zuvu" "$work/alone/zuvu"
got=$(cd "$work/direct" && "$work/alone/zuvu" /q /d- copy.pas 2>&1; echo "status $?")
[ "$got" = "zuvu: copy.pas: cannot be compiled: zuvu-pc is not in $(cd "$work/alone" && pwd -P), beside zuvu"$'\nstatus 1' ] ||
  { echo "FAIL zuvu without zuvu-pc: $got"; fail=1; }
# The same program through zuvu-pc and its p-code file runs alike.
"$pc" "$work/direct/copy.pas" -o "$work/copy.pcd" || fail=1
want=$(cd "$work/direct" && "$zuvu" /q /d- ../copy.pcd lines.data 2>&1; echo "status $?")
[ "$want" = $'one\ntwo\nstatus 3' ] || { echo "FAIL copy.pcd: $want"; fail=1; }

exit $fail
