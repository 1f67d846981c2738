program sorting(output);
{ Sorting an array of pseudo-random integers four ways (insertion, selection, quicksort
  with recursion, heapsort), each result checked, and a binary search in the result. }
const n = 60;
type vec = array [1..n] of integer;
var a, b: vec;
    i, seed, found: integer;

procedure fill(var v: vec);
var k: integer;
begin
  for k := 1 to n do begin seed := (seed * 31 + 7) mod 1009; v[k] := seed - 500 end
end;

function sorted(var v: vec): boolean;
var k: integer; ok: boolean;
begin
  ok := true;
  for k := 1 to n - 1 do if v[k] > v[k + 1] then ok := false;
  sorted := ok
end;

function checksum(var v: vec): integer;
var k, s: integer;
begin
  s := 0;
  for k := 1 to n do s := (s * 3 + v[k] + 500) mod 9973;
  checksum := s
end;

procedure insertion(var v: vec);
var k, j, t: integer; done: boolean;
begin
  for k := 2 to n do begin
    t := v[k]; j := k - 1; done := false;
    while not done do
      if j < 1 then done := true
      else if v[j] <= t then done := true
      else begin v[j + 1] := v[j]; j := j - 1 end;
    v[j + 1] := t
  end
end;

procedure selection(var v: vec);
var k, j, m, t: integer;
begin
  for k := 1 to n - 1 do begin
    m := k;
    for j := k + 1 to n do if v[j] < v[m] then m := j;
    t := v[k]; v[k] := v[m]; v[m] := t
  end
end;

procedure quick(var v: vec; lo, hi: integer);
var i, j, pivot, t: integer;
begin
  i := lo; j := hi; pivot := v[(lo + hi) div 2];
  repeat
    while v[i] < pivot do i := i + 1;
    while v[j] > pivot do j := j - 1;
    if i <= j then begin t := v[i]; v[i] := v[j]; v[j] := t; i := i + 1; j := j - 1 end
  until i > j;
  if lo < j then quick(v, lo, j);
  if i < hi then quick(v, i, hi)
end;

procedure sift(var v: vec; lo, hi: integer);
var root, child, t: integer; done: boolean;
begin
  root := lo; done := false;
  while (2 * root <= hi) and not done do begin
    child := 2 * root;
    if child < hi then if v[child] < v[child + 1] then child := child + 1;
    if v[root] < v[child] then begin
      t := v[root]; v[root] := v[child]; v[child] := t; root := child
    end else done := true
  end
end;

procedure heap(var v: vec);
var k, t: integer;
begin
  for k := n div 2 downto 1 do sift(v, k, n);
  for k := n downto 2 do begin
    t := v[1]; v[1] := v[k]; v[k] := t;
    sift(v, 1, k - 1)
  end
end;

function search(var v: vec; x: integer): integer;
var lo, hi, mid, at: integer;
begin
  lo := 1; hi := n; at := 0;
  while (lo <= hi) and (at = 0) do begin
    mid := (lo + hi) div 2;
    if v[mid] = x then at := mid
    else if v[mid] < x then lo := mid + 1
    else hi := mid - 1
  end;
  search := at
end;

begin
  seed := 1;
  fill(a);
  writeln(sorted(a), checksum(a):6);
  b := a; insertion(b); writeln('insertion', sorted(b):6, checksum(b):6);
  b := a; selection(b); writeln('selection', sorted(b):6, checksum(b):6);
  b := a; quick(b, 1, n); writeln('quick    ', sorted(b):6, checksum(b):6);
  b := a; heap(b); writeln('heap     ', sorted(b):6, checksum(b):6);
  for i := 1 to 10 do write(b[i]:5);
  writeln;
  found := 0;
  for i := 1 to n do if search(b, a[i]) > 0 then found := found + 1;
  writeln(found:4, search(b, b[1]):4, search(b, b[n]):4, search(b, 1000):4)
end.
