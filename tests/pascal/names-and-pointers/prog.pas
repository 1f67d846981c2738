program namesandpointers(output);
{ A function's result type named like one of its parameters; pointers declared in var parts,
  in nested blocks too, point to their domain types; a pointer type may name a type defined
  later in its part, even when an outer block has a type of that name. A function's result
  may be assigned by a routine inside it. }
type
  t = 0..10;
  node = integer;
var
  p: ^real;
  q: ^node;

function f(t: integer): t;
begin
  f := t + 1
end;

function g(n: integer): integer;
  procedure store;
  begin
    g := n * 10
  end;
begin
  store
end;

procedure inner;
type
  link = ^node;
  node = record
    value: real;
    next: link
  end;
var
  a: link;
  c: ^char;
begin
  new(a);
  a^.value := 1.5;
  new(a^.next);
  a^.next^.value := a^.value * 3;
  a^.next^.next := nil;
  new(c);
  c^ := 'z';
  writeln(a^.next^.value:6:2, ' ', c^)
end;

begin
  new(p);
  p^ := 2.25;
  writeln(p^ * 2:6:2);
  new(q);
  q^ := 7;
  writeln(q^ div 2:3);
  writeln(f(4):3, g(3):4);
  inner
end.
