program parameters(output);
{ Value and var parameters of every kind: integers, reals, chars, booleans, records,
  arrays (value arrays are copies), array elements and record fields passed by var,
  the same variable passed twice, and var parameters passed on to other procedures. }
type
  vec = array [1..4] of integer;
  point = record x, y: real; tag: char end;
var
  a, b: integer;
  r: real;
  c: char;
  ok: boolean;
  v, w: vec;
  p: point;
  i: integer;

procedure swap(var x, y: integer);
var t: integer;
begin t := x; x := y; y := t end;

procedure bump(var x: integer; by: integer);
begin x := x + by; by := 0 end;

procedure twice(var x: integer);
begin bump(x, x); bump(x, 1) end;

procedure fill(var u: vec; start: integer);
var k: integer;
begin for k := 1 to 4 do u[k] := start + k end;

function sum(u: vec): integer;
var k, s: integer;
begin
  s := 0;
  for k := 1 to 4 do begin s := s + u[k]; u[k] := 0 end;
  sum := s
end;

procedure move(var q: point; dx, dy: real);
begin q.x := q.x + dx; q.y := q.y + dy; q.tag := 'm' end;

function dist2(q: point): real;
begin dist2 := q.x * q.x + q.y * q.y; q.x := 0 end;

procedure setall(var r1: real; var c1: char; var b1: boolean);
begin r1 := r1 * 2.5; c1 := succ(c1); b1 := not b1 end;

procedure add(var total: integer; x: integer);
begin total := total + x; total := total + x end;

begin
  a := 3; b := 7;
  swap(a, b);
  writeln(a:3, b:3);
  twice(a);
  writeln(a:3);
  fill(v, 10);
  w := v;
  writeln(sum(v):4, v[1]:4, v[4]:4);
  swap(v[1], v[4]);
  for i := 1 to 4 do write(v[i]:4);
  writeln;
  bump(w[2], 100);
  writeln(w[2]:4, w[3]:4);
  p.x := 3.0; p.y := 4.0; p.tag := 'p';
  writeln(dist2(p):8:3, p.x:8:3, ' ', p.tag);
  move(p, 1.5, -0.25);
  writeln(p.x:8:3, p.y:8:3, ' ', p.tag);
  r := 1.2; c := 'y'; ok := false;
  setall(r, c, ok);
  writeln(r:8:3, ' ', c, ok:6);
  a := 5;
  add(a, a);
  writeln(a:4);
  i := 2;
  swap(i, v[i]);
  writeln(i:4, v[2]:4)
end.
