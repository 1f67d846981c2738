program rtgeneratedindex(input, output);
{ Negative and positive values reaching variables and an array through many paths
  (read, var parameters, function results, whole-array copies, for loops both ways,
  mod and div) and used as array indexes and left operands of mod. Generated once at
  random, then kept as it is. An index leaves the array's bounds, which stops the run. }
type vec = array [-5..5] of integer;
var a, b, c, d, e, f, l1, l2, l3: integer;
    t, u: vec;
function neg(x: integer): integer;
begin if x >= -32767 then neg := -x else neg := 0 end;
procedure flip(var x: integer);
begin x := x mod 50 - 25 end;
begin
  a := 1; b := -2; c := 30; d := -4; e := -50; f := 6;
  for l1 := -5 to 5 do t[l1] := l1 * 3 - 7;
  b := neg(e);
  writeln(c:7, e:7, c mod 7:3);
  writeln(e:7, a:7, b mod 7:3);
  for l3 := -5 downto -8 do begin
    writeln(c:7, b:7, c mod 7:3);
    f := f + l3 mod 3;
  end;
  if a <= c then begin
    f := t[b];
    if a < b then begin
      writeln(b:7, a:7, c mod 7:3);
      e := b;
      t[(a mod 11) - 5] := f;
    end else begin
      read(f);
    end;
    if d > b then begin
      if f <> f then begin
        read(a);
        b := a - 52;
      end else begin
        read(a);
        read(d);
        a := (e mod 150) * (d mod 100) - 5000;
      end;
    end else begin
      case abs(b mod 3) of
        0: begin
          flip(f);
        end;
        1: begin
          d := f mod 5;
          f := c + f;
          e := neg(c);
        end;
        2: begin
          u := t; b := u[(a mod 11) - 5];
          read(d);
        end;
      end;
      u := t; b := u[b mod 6];
      if a > f then begin
        d := (f mod 150) * (f mod 100) - 5000;
      end else begin
        d := neg(c);
      end;
    end;
  end else begin
    case abs(a mod 3) of
      0: begin
        if b >= e then begin
          d := a div 1;
          e := c div 2;
          t[(d mod 11) - 5] := e;
        end else begin
          t[d mod 6] := c;
        end;
      end;
      1: begin
        case abs(f mod 3) of
          0: begin
            d := (d mod 150) * (b mod 100) - 5000;
          end;
          1: begin
            t[(d mod 11) - 5] := d;
            d := f;
          end;
          2: begin
            f := d + 1;
            e := d - (-12);
            u := t; e := u[a mod 6];
          end;
        end;
        for l1 := 0 to 3 do begin
          u := t; e := u[d];
          u := t; a := u[(e mod 11) - 5];
          f := b + l1 mod 3;
        end;
      end;
      2: begin
        e := a div 2;
        flip(c);
      end;
    end;
    flip(f);
  end;
  c := c mod 7;
  case abs(e mod 3) of
    0: begin
      for l2 := 5 downto 3 do begin
        c := neg(c);
        b := d + l2 mod 3;
      end;
      b := a mod 1;
    end;
    1: begin
      c := t[b];
      d := a div 1;
    end;
    2: begin
      writeln(c:7, e:7, c mod 7:3);
    end;
  end;
  writeln(a:7, b:7, c:7, d:7, e:7, f:7);
  for l1 := -5 to 5 do write(t[l1] mod 10:2);
  writeln
end.
