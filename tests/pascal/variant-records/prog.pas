program variantrecords(output);
{ Records with variant parts: a tag field selecting the variant, each variant's fields
  written and read back, variants with several fields, a fixed part beside the variant,
  a nested variant, and case on the tag. }
type
  kind = (circle, rect, tri, dot);
  shape = record
    name: char;
    case k: kind of
      circle: (r: real);
      rect: (w, h: real);
      tri: (a, b, c: integer; right: boolean);
      dot: ()
  end;
  value = record
    case isnum: boolean of
      true: (case isint: boolean of
               true: (i: integer);
               false: (x: real));
      false: (ch: char)
  end;
var
  s: array [1..5] of shape;
  v: array [1..3] of value;
  n: integer;

function area(var t: shape): real;
begin
  case t.k of
    circle: area := 3.0 * t.r * t.r;
    rect: area := t.w * t.h;
    tri: if t.right then area := t.a * t.b / 2 else area := -1;
    dot: area := 0
  end
end;

begin
  s[1].name := 'c'; s[1].k := circle; s[1].r := 2.0;
  s[2].name := 'r'; s[2].k := rect; s[2].w := 3.5; s[2].h := 2.0;
  s[3].name := 't'; s[3].k := tri; s[3].a := 3; s[3].b := 4; s[3].c := 5; s[3].right := true;
  s[4].name := 'u'; s[4].k := tri; s[4].a := 2; s[4].b := 2; s[4].c := 3; s[4].right := false;
  s[5].name := 'd'; s[5].k := dot;
  for n := 1 to 5 do writeln(s[n].name, ord(s[n].k):2, area(s[n]):8:2);
  s[2].k := circle; s[2].r := 1.0;
  writeln(s[2].name, area(s[2]):8:2);
  with s[3] do writeln(a:3, b:3, c:3, right:6);
  v[1].isnum := true; v[1].isint := true; v[1].i := -42;
  v[2].isnum := true; v[2].isint := false; v[2].x := 0.25;
  v[3].isnum := false; v[3].ch := 'z';
  for n := 1 to 3 do
    with v[n] do
      if isnum then
        if isint then writeln('int ', i:5)
        else writeln('real', x:8:3)
      else writeln('char ', ch)
end.
