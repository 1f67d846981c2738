program codenearlimit(output);
{ A long program of nested statements that zuvu-pc compiled to 1,983 of the
  machine's 2,001 instructions: jumps across nearly the whole code array. Generated
  once at random, then kept as it is; fpc gives the same output. }
var a, b, c, d, e, f, n, l1, l2, l3, l4: integer;
procedure twist(var x: integer; y: integer);
begin x := (x mod 100) + (y mod 100); if x < 0 then x := -x end;
begin
  a := 1; b := -2; c := 30; d := 4; e := -50; f := 6;
  a := sqr(a mod 100);
  if f = d then begin
    n := 0;
    while (n < 6) and (e > 49) do begin
      n := n + 1;
      d := abs(f);
      b := (f mod 150) * (d mod 150);
      a := (a mod 150) * (d mod 150);
    end;
    if c <= b then begin
      f := c - (-5);
      a := sqr(e mod 100);
    end else begin
      f := sqr(a mod 100);
    end;
    n := 0;
    while (n < 3) and (e <= 58) do begin
      n := n + 1;
      c := d;
    end;
  end else begin
    f := a + b;
    for l3 := -3 to -2 do begin
      twist(d, f);
      for l2 := 3 downto -1 do begin
        c := 94;
        e := c + l2;
      end;
      for l2 := 3 downto 1 do begin
        for l1 := 3 downto -1 do begin
          d := d + (-19);
          if f > 0 then b := d div f;
          if f > 0 then d := c div f;
          a := a + l1;
        end;
        e := (b mod 150) * (b mod 150);
        c := d + l2;
      end;
      b := c + l3;
    end;
  end;
  for l4 := 1 downto 2 do begin
    case abs(a) mod 4 of
      0: begin
        if f > 0 then f := a div f;
        twist(d, e);
      end;
      1: begin
        a := (-8);
      end;
      2: begin
        for l2 := 2 to 6 do begin
          n := 0;
          while (n < 2) and (e >= 59) do begin
            n := n + 1;
            c := sqr(c mod 100);
          end;
          if c < c then begin
            b := abs(d);
            f := 49;
          end else begin
            c := sqr(e mod 100);
            if f > 0 then f := a mod f;
            a := f - e;
          end;
          c := a + l2;
        end;
        twist(b, e);
        for l2 := 5 downto -1 do begin
          if b <> c then begin
            a := a - 70;
            e := 43;
          end else begin
            e := d + e;
            b := c - b;
          end;
          for l1 := -3 downto -2 do begin
            c := (f mod 150) * (e mod 150);
            f := c + l1;
          end;
          case abs(f) mod 4 of
            0: begin
              if f > 0 then d := f mod f;
              d := abs(a);
              c := d - d;
            end;
            1: begin
              d := e - 59;
              f := abs(c);
            end;
            2: begin
              f := e - 72;
              e := abs(d);
              f := sqr(b mod 100);
            end;
            3: begin
              e := sqr(e mod 100);
              e := d + (-16);
              f := (c mod 150) * (c mod 150);
            end;
          end;
          d := e + l2;
        end;
      end;
      3: begin
        b := (b mod 150) * (f mod 150);
        e := (a mod 150) * (f mod 150);
      end;
    end;
    for l3 := 1 to 2 do begin
      a := f + c;
      e := a + l3;
    end;
    twist(d, d);
    e := b + l4;
  end;
  c := sqr(d mod 100);
  f := a mod 2;
  for l3 := 3 to 5 do begin
    twist(f, b);
    twist(a, d);
    d := e + l3;
  end;
  writeln(c:7, b:7);
  for l4 := 3 to 4 do begin
    case abs(c) mod 4 of
      0: begin
        c := abs(f);
      end;
      1: begin
        writeln(d:7, f:7);
      end;
      2: begin
        e := e + b;
        b := f div 7;
      end;
      3: begin
        e := b - a;
        case abs(c) mod 4 of
          0: begin
            n := 0;
            while (n < 6) and (d > c) do begin
              n := n + 1;
              b := -d;
            end;
            a := abs(a);
            case abs(e) mod 4 of
              0: begin
                b := b - d;
              end;
              1: begin
                if f > 0 then c := d div f;
                d := -d;
                if f > 0 then d := f div f;
              end;
              2: begin
                a := c;
              end;
              3: begin
                c := (-11);
                a := d mod 3;
                b := b;
              end;
            end;
          end;
          1: begin
            b := f mod 4;
            writeln(a:7, e:7);
            if d <> b then begin
              b := abs(b);
              e := b - f;
            end else begin
              d := sqr(f mod 100);
              a := a;
              d := abs(c);
            end;
          end;
          2: begin
            case abs(b) mod 4 of
              0: begin
                if f > 0 then a := f mod f;
                d := -a;
                b := e;
              end;
              1: begin
                e := abs(a);
                if f > 0 then d := f mod f;
              end;
              2: begin
                d := c mod 4;
                b := abs(a);
                c := a - 13;
              end;
              3: begin
                f := sqr(c mod 100);
                b := d div 7;
                f := c - e;
              end;
            end;
            n := 0;
            while (n < 7) and (d = f) do begin
              n := n + 1;
              e := c + c;
              d := d div 8;
              a := (f mod 150) * (f mod 150);
            end;
            f := (a mod 150) * (e mod 150);
          end;
          3: begin
            b := f + c;
            twist(f, a);
          end;
        end;
      end;
    end;
    for l3 := -2 downto -1 do begin
      twist(e, b);
      if e < 36 then begin
        twist(e, a);
        d := f div 3;
        n := 0;
        while (n < 2) and (f < b) do begin
          n := n + 1;
          f := 48;
        end;
      end else begin
        if f > 0 then e := d div f;
      end;
      f := a + l3;
    end;
    a := d + l4;
  end;
  if f < (-10) then begin
    if b < b then begin
      writeln(d:7, a:7);
      if f >= 27 then begin
        n := 0;
        while (n < 1) and (e >= 55) do begin
          n := n + 1;
          b := sqr(c mod 100);
          b := e - 98;
        end;
      end else begin
        e := d div 2;
        if a > b then begin
          b := e;
        end else begin
          d := sqr(c mod 100);
          e := sqr(a mod 100);
        end;
      end;
      case abs(d) mod 4 of
        0: begin
          if f > 0 then d := f mod f;
          writeln(f:7, b:7);
          a := b + a;
        end;
        1: begin
          a := sqr(c mod 100);
          c := d + (-6);
          writeln(a:7, a:7);
        end;
        2: begin
          n := 0;
          while (n < 8) and (a > b) do begin
            n := n + 1;
            b := sqr(d mod 100);
            e := d;
            e := e;
          end;
          f := abs(c);
          n := 0;
          while (n < 8) and (c >= 22) do begin
            n := n + 1;
            b := -c;
            d := a + e;
          end;
        end;
        3: begin
          case abs(b) mod 4 of
            0: begin
              f := sqr(d mod 100);
            end;
            1: begin
              a := f mod 2;
              e := a;
              d := abs(e);
            end;
            2: begin
              b := abs(c);
              d := (e mod 150) * (c mod 150);
              c := e + b;
            end;
            3: begin
              a := abs(f);
              c := (b mod 150) * (d mod 150);
            end;
          end;
        end;
      end;
    end else begin
      twist(a, e);
    end;
    for l3 := 3 to 2 do begin
      if c <> d then begin
        f := (f mod 150) * (c mod 150);
        a := c mod 5;
      end else begin
        e := c + b;
        if b > 11 then begin
          f := c div 3;
        end else begin
          a := sqr(a mod 100);
          a := sqr(a mod 100);
          f := -a;
        end;
        if f <= d then begin
          f := d - e;
          d := a;
        end else begin
          f := f + e;
          d := f mod 1;
          c := b div 5;
        end;
      end;
      writeln(d:7, d:7);
      d := c + l3;
    end;
  end else begin
    twist(c, b);
    case abs(c) mod 4 of
      0: begin
        for l2 := -1 to 1 do begin
          twist(f, b);
          f := d + l2;
        end;
        f := f + f;
      end;
      1: begin
        case abs(c) mod 4 of
          0: begin
            n := 0;
            while (n < 3) and (f > d) do begin
              n := n + 1;
              a := sqr(f mod 100);
              f := e mod 4;
            end;
            for l1 := -2 to 4 do begin
              d := b - a;
              c := a - d;
              a := b + l1;
            end;
            for l1 := 0 to 4 do begin
              e := e mod 7;
              b := b + l1;
            end;
          end;
          1: begin
            f := abs(a);
            n := 0;
            while (n < 7) and (c <> d) do begin
              n := n + 1;
              f := e - f;
              d := a - d;
              d := f mod 3;
            end;
          end;
          2: begin
            if a < c then begin
              if f > 0 then e := e div f;
              e := sqr(e mod 100);
            end else begin
              b := -f;
              f := abs(f);
            end;
            case abs(c) mod 4 of
              0: begin
                d := sqr(a mod 100);
              end;
              1: begin
                f := d;
                c := (d mod 150) * (e mod 150);
                c := e - 49;
              end;
              2: begin
                b := abs(c);
                if f > 0 then f := f mod f;
              end;
              3: begin
                f := b - a;
                f := -d;
              end;
            end;
          end;
          3: begin
            if f > 0 then f := a div f;
            writeln(c:7, b:7);
            for l1 := 2 to 5 do begin
              b := a + b;
              a := e + l1;
            end;
          end;
        end;
        e := sqr(f mod 100);
      end;
      2: begin
        n := 0;
        while (n < 1) and (e <= c) do begin
          n := n + 1;
          n := 0;
          while (n < 2) and (d >= f) do begin
            n := n + 1;
            e := 67;
          end;
        end;
      end;
      3: begin
        a := sqr(e mod 100);
        f := a - c;
      end;
    end;
    b := c + 86;
  end;
  writeln(a:7, b:7, c:7, d:7, e:7, f:7)
end.
