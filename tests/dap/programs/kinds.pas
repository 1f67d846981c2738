program kinds(output);
{ One variable of each kind the editor shows. }
type
  colour = (red, green, blue);
  digit = 0..9;
  point = record
    x, y: integer;
    c: colour
  end;
  link = ^cell;
  cell = record
    key: integer;
    next: link
  end;
var
  i: integer;
  r: real;
  ch: char;
  b: boolean;
  c: colour;
  d: digit;
  s: set of 0..9;
  a: array [1..3] of integer;
  p: point;
  list, none: link;
  name: packed array [1..5] of char;
begin
  i := 42; r := 2.5; ch := 'z'; b := true; c := green; d := 7;
  s := [1, 3, 4, 5];
  a[1] := 10; a[2] := 20; a[3] := 30;
  p.x := 1; p.y := 2; p.c := blue;
  new(list); list^.key := 5;
  new(list^.next); list^.next^.key := 6; list^.next^.next := nil;
  none := nil;
  name := 'hello';
  writeln(i)
end.
