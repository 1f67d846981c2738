program nestedscopes(output);
{ Procedures nested five deep, each reaching variables of every enclosing block,
  value and var parameters passed down, and calls back up to outer procedures. }
var g, trace: integer;

procedure level1(a: integer);
var x1: integer;

  procedure note(v: integer);
  begin
    trace := trace * 3 + v;
    if trace > 10000 then trace := trace mod 997
  end;

  procedure level2(var b: integer);
  var x2: integer;

    procedure level3(c: integer);
    var x3: integer;

      procedure level4;
      var x4: integer;

        procedure level5(var d: integer);
        var x5: integer;
        begin
          x5 := x4 + x3 + x2 + x1 + g;
          d := d + x5;
          note(x5 mod 10);
          writeln('level5 sees', x1:4, x2:4, x3:4, x4:4, x5:5, g:4)
        end;

      begin
        x4 := 4 * c;
        level5(b);
        level5(x1);
        writeln('level4 after: b', b:5, ' x1', x1:5)
      end;

    begin
      x3 := c + 30;
      level4;
      if c > 0 then level3(c - 1);
      note(x3)
    end;

  begin
    x2 := 20;
    level3(1);
    b := b + x2
  end;

begin
  x1 := a;
  level2(g);
  writeln('level1: x1', x1:6, ' g', g:6)
end;

begin
  g := 1;
  trace := 0;
  level1(10);
  writeln('g', g:6, ' trace', trace:6);
  level1(-5);
  writeln('g', g:6, ' trace', trace:6)
end.
