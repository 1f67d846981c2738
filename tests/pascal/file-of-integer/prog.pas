program fileofinteger(output);
{ A file of integer: written with write and with the buffer variable and put, read
  with read and with the buffer variable and get, eof after the last element, and a
  second pass after reset. }
var nums: file of integer;
    i, n, sum: integer;
begin
  rewrite(nums);
  for i := 1 to 5 do write(nums, i * i);
  nums^ := -1000; put(nums);
  nums^ := maxint; put(nums);
  write(nums, -maxint, 0);
  reset(nums);
  sum := 0;
  while not eof(nums) do begin
    read(nums, n);
    write(n:7);
    sum := sum + n mod 100
  end;
  writeln;
  writeln(sum:6);
  reset(nums);
  i := 0;
  while not eof(nums) do begin
    i := i + 1;
    if odd(i) then write(nums^:7);
    get(nums)
  end;
  writeln;
  reset(nums);
  writeln(nums^:5, eof(nums):6);
  get(nums); get(nums);
  read(nums, n);
  writeln(n:5, nums^:5)
end.
