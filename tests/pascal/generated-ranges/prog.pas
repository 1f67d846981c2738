program generatedranges(input, output);
{ Negative and positive values reaching variables and an array through many paths
  (read, var parameters, function results, whole-array copies, for loops both ways,
  mod and div) and used as array indexes and left operands of mod. Generated once at
  random, then kept as it is. fpc gives the same output. }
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
  writeln(b:7, d:7, e mod 7:3);
  for l3 := 3 to 7 do begin
    for l2 := -7 downto -8 do begin
      for l1 := -4 to 1 do begin
        d := b + c;
        e := f + l1 mod 3;
      end;
      writeln(e:7, f:7, d mod 7:3);
      a := c + l2 mod 3;
    end;
    read(a);
    e := d + l3 mod 3;
  end;
  read(b);
  case abs(d mod 3) of
    0: begin
      case abs(b mod 3) of
        0: begin
          if b > f then begin
            flip(a);
          end else begin
            c := a + b;
            b := e + c;
          end;
          for l1 := 0 downto -1 do begin
            b := (c mod 150) * (a mod 100) - 5000;
            d := d mod 7;
            a := c + l1 mod 3;
          end;
        end;
        1: begin
          writeln(d:7, b:7, d mod 7:3);
        end;
        2: begin
          c := b + 39;
          if d > b then begin
            t[c] := f;
            a := e;
            u := t; f := u[c];
          end else begin
            c := (e mod 150) * (d mod 100) - 5000;
            f := t[b mod 6];
          end;
          e := c div 1;
        end;
      end;
      e := neg(d);
      case abs(a mod 3) of
        0: begin
          flip(e);
          if f >= f then begin
            c := d;
          end else begin
            e := (c mod 150) * (a mod 100) - 5000;
            a := neg(f);
            read(a);
          end;
          case abs(a mod 3) of
            0: begin
              read(f);
              d := e div 2;
              a := neg(d);
            end;
            1: begin
              e := d;
              u := t; f := u[d];
              b := e - b;
            end;
            2: begin
              d := f + a;
              f := neg(c);
            end;
          end;
        end;
        1: begin
          t[f mod 6] := f;
        end;
        2: begin
          if d > e then begin
            e := c mod 9;
            d := b + c;
            c := e - c;
          end else begin
            read(a);
            f := c;
          end;
        end;
      end;
    end;
    1: begin
      c := neg(e);
    end;
    2: begin
      case abs(f mod 3) of
        0: begin
          d := neg(e);
        end;
        1: begin
          t[a] := b;
          for l1 := -7 downto -7 do begin
            f := c;
            b := neg(d);
            d := d + l1 mod 3;
          end;
        end;
        2: begin
          for l1 := 5 downto 0 do begin
            a := t[a mod 6];
            f := b + 50;
            f := c + l1 mod 3;
          end;
          writeln(b:7, a:7, c mod 7:3);
          flip(b);
        end;
      end;
    end;
  end;
  if d < d then begin
    b := d;
  end else begin
    writeln(b:7, b:7, e mod 7:3);
  end;
  writeln(a:7, b:7, c:7, d:7, e:7, f:7);
  for l1 := -5 to 5 do write(t[l1] mod 10:2);
  writeln
end.
