program tree(output);
{ a binary search tree of 300 pseudo-random keys, walked recursively 3000 times: the sum of the
  keys by depth, the leaves, the height }
type link = ^node;
     node = record key: integer; left, right: link end;
var root: link;
    i, r, seed, check: integer;

procedure insert(var t: link; k: integer);
begin
  if t = nil then begin
    new(t); t^.key := k; t^.left := nil; t^.right := nil
  end else if k < t^.key then insert(t^.left, k)
  else insert(t^.right, k)
end;

function weighed(t: link; depth: integer): integer;
begin
  if t = nil then weighed := 0
  else weighed := (t^.key mod 10 * depth + weighed(t^.left, depth + 1) +
                   weighed(t^.right, depth + 1)) mod 1000
end;

function leaves(t: link): integer;
begin
  if t = nil then leaves := 0
  else if (t^.left = nil) and (t^.right = nil) then leaves := 1
  else leaves := leaves(t^.left) + leaves(t^.right)
end;

function height(t: link): integer;
var l, h: integer;
begin
  if t = nil then height := 0
  else begin
    l := height(t^.left); h := height(t^.right);
    if l > h then height := l + 1 else height := h + 1
  end
end;

begin
  root := nil; seed := 5; check := 0;
  for i := 1 to 300 do begin
    seed := (seed * 25 + 13) mod 1024;
    insert(root, seed)
  end;
  for r := 1 to 3000 do
    check := (check + weighed(root, 1) + leaves(root) + height(root) + r) mod 10007;
  writeln(check)
end.
