program pointertree(output);
{ A binary search tree on the heap: recursive insertion through var parameters,
  in-order, pre-order and post-order walks, height, search, deletion of every node. }
type
  tree = ^node;
  node = record key: integer; count: integer; left, right: tree end;
var
  root: tree;
  i, x: integer;

procedure insert(var t: tree; k: integer);
begin
  if t = nil then begin
    new(t); t^.key := k; t^.count := 1; t^.left := nil; t^.right := nil
  end
  else if k < t^.key then insert(t^.left, k)
  else if k > t^.key then insert(t^.right, k)
  else t^.count := t^.count + 1
end;

procedure inorder(t: tree);
begin
  if t <> nil then begin
    inorder(t^.left); write(t^.key:1, '*', t^.count:1, ' '); inorder(t^.right)
  end
end;

procedure preorder(t: tree);
begin
  if t <> nil then begin write(t^.key:3); preorder(t^.left); preorder(t^.right) end
end;

procedure postorder(t: tree);
begin
  if t <> nil then begin postorder(t^.left); postorder(t^.right); write(t^.key:3) end
end;

function height(t: tree): integer;
var l, r: integer;
begin
  if t = nil then height := 0
  else begin
    l := height(t^.left); r := height(t^.right);
    if l > r then height := l + 1 else height := r + 1
  end
end;

function find(t: tree; k: integer): boolean;
begin
  if t = nil then find := false
  else if t^.key = k then find := true
  else if k < t^.key then find := find(t^.left, k)
  else find := find(t^.right, k)
end;

procedure burn(var t: tree);
begin
  if t <> nil then begin burn(t^.left); burn(t^.right); dispose(t); t := nil end
end;

begin
  root := nil;
  x := 37;
  for i := 1 to 20 do begin
    insert(root, x mod 50);
    x := (x * 17 + 11) mod 101
  end;
  inorder(root); writeln;
  preorder(root); writeln;
  postorder(root); writeln;
  writeln('height', height(root):3);
  for i := 0 to 9 do write(find(root, i * 5):6);
  writeln;
  burn(root);
  writeln(root = nil, height(root):3)
end.
