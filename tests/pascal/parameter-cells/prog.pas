program paramcells(output);
{ The most parameter cells a call passes: 15 to a procedure, 14 through a procedure parameter
  (whose call adds the routine's static link). }
procedure t(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o: integer);
begin writeln(a + o, h:3, b * n:4) end;
procedure u(a, b, c, d, e, f, g, h, i, j, k, l, m, n: integer);
begin writeln(a - n, g:3) end;
procedure via(procedure r(a, b, c, d, e, f, g, h, i, j, k, l, m, n: integer));
begin r(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14) end;
begin
  t(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  via(u)
end.
