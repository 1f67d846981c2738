program generatedstatements(output);
{ Statements nested at random (if, for both ways, while, case, calls with a var
  parameter) over integer assignments that stay inside 16 bits. Generated once, then
  kept as it is; fpc gives the same output. }
var a, b, c, d, e, f, n, l1, l2, l3, l4: integer;
procedure twist(var x: integer; y: integer);
begin x := (x mod 100) + (y mod 100); if x < 0 then x := -x end;
begin
  a := 1; b := -2; c := 30; d := 4; e := -50; f := 6;
  twist(f, b);
  if e < (-4) then begin
    f := -b;
    for l3 := 3 downto -2 do begin
      case abs(a) mod 4 of
        0: begin
          twist(b, b);
          e := sqr(d mod 100);
          e := a + e;
        end;
        1: begin
          a := d + c;
          case abs(f) mod 4 of
            0: begin
              if f > 0 then f := c div f;
              e := abs(d);
            end;
            1: begin
              a := a - f;
              a := abs(b);
              a := -c;
            end;
            2: begin
              a := abs(f);
            end;
            3: begin
              a := a;
              if f > 0 then f := e mod f;
            end;
          end;
          n := 0;
          while (n < 7) and (c <= f) do begin
            n := n + 1;
            b := e + (-6);
          end;
        end;
        2: begin
          writeln(f:7, d:7);
          b := f + (-18);
          d := (a mod 150) * (c mod 150);
        end;
        3: begin
          twist(a, e);
        end;
      end;
      a := a + l3;
    end;
  end else begin
    twist(e, a);
    case abs(c) mod 4 of
      0: begin
        case abs(c) mod 4 of
          0: begin
            for l1 := 2 to 7 do begin
              if f > 0 then d := b div f;
              e := e + l1;
            end;
            writeln(d:7, e:7);
            case abs(f) mod 4 of
              0: begin
                f := f - (-1);
              end;
              1: begin
                if f > 0 then d := b div f;
              end;
              2: begin
                d := b div 1;
                f := a - a;
              end;
              3: begin
                b := e + 67;
              end;
            end;
          end;
          1: begin
            case abs(e) mod 4 of
              0: begin
                d := -a;
              end;
              1: begin
                b := e;
                c := abs(b);
              end;
              2: begin
                e := sqr(c mod 100);
                c := e mod 8;
                c := abs(a);
              end;
              3: begin
                c := (e mod 150) * (c mod 150);
              end;
            end;
          end;
          2: begin
            writeln(e:7, c:7);
          end;
          3: begin
            n := 0;
            while (n < 1) and (e >= 20) do begin
              n := n + 1;
              a := -a;
              a := b - f;
            end;
            f := d;
            writeln(f:7, b:7);
          end;
        end;
        n := 0;
        while (n < 5) and (e = d) do begin
          n := n + 1;
          if f > 0 then d := f div f;
          e := f div 6;
          writeln(d:7, a:7);
        end;
      end;
      1: begin
        n := 0;
        while (n < 8) and (a <> f) do begin
          n := n + 1;
          n := 0;
          while (n < 8) and (b > e) do begin
            n := n + 1;
            f := a div 5;
          end;
          n := 0;
          while (n < 4) and (e <> c) do begin
            n := n + 1;
            d := -b;
            f := f - 59;
            if f > 0 then d := a mod f;
          end;
        end;
        if e <= c then begin
          for l1 := 7 downto 3 do begin
            e := e;
            f := 75;
            f := a + l1;
          end;
        end else begin
          case abs(c) mod 4 of
            0: begin
              c := e;
            end;
            1: begin
              e := -c;
            end;
            2: begin
              b := b + 46;
              d := (b mod 150) * (e mod 150);
            end;
            3: begin
              d := abs(c);
              c := abs(e);
              e := abs(e);
            end;
          end;
          if f > 0 then d := f mod f;
          b := c;
        end;
        if e < c then begin
          c := c mod 7;
          n := 0;
          while (n < 8) and (c = 60) do begin
            n := n + 1;
            d := d mod 6;
            f := c + 31;
            f := (f mod 150) * (b mod 150);
          end;
          for l1 := 0 to 2 do begin
            if f > 0 then b := a div f;
            f := sqr(c mod 100);
            b := -c;
            d := f + l1;
          end;
        end else begin
          writeln(e:7, f:7);
        end;
      end;
      2: begin
        a := -a;
      end;
      3: begin
        n := 0;
        while (n < 6) and (b = c) do begin
          n := n + 1;
          writeln(a:7, f:7);
        end;
        c := d - a;
        if c < 12 then begin
          d := d mod 6;
          f := (c mod 150) * (c mod 150);
        end else begin
          for l1 := 1 to 5 do begin
            a := f - (-15);
            d := b + l1;
          end;
          if a <= d then begin
            e := -f;
          end else begin
            d := c - b;
          end;
        end;
      end;
    end;
    twist(a, f);
  end;
  c := (e mod 150) * (f mod 150);
  for l3 := -1 to 2 do begin
    for l2 := 0 downto -3 do begin
      writeln(e:7, b:7);
      b := -c;
      b := a + l2;
    end;
    f := e + l3;
  end;
  for l4 := -3 to 2 do begin
    n := 0;
    while (n < 6) and (b = 55) do begin
      n := n + 1;
      if f > 0 then d := e mod f;
      a := d;
    end;
    d := c + l4;
  end;
  writeln(a:7, b:7, c:7, d:7, e:7, f:7)
end.
