program casestatement(output);
{ case statements on integers (negative and sparse labels, several labels per limb),
  chars, booleans and an enumeration; nested cases, compound limbs and a case inside
  a loop and a function. }
type op = (plus, minus, times, over);
var i, acc: integer;
    c: char;
    o: op;
    b: boolean;

function classify(n: integer): char;
begin
  case n of
    -100: classify := 'm';
    -1, -2, -3: classify := 'n';
    0: classify := 'z';
    1, 3, 5, 7, 9: classify := 'o';
    2, 4, 6, 8: classify := 'e';
    1000, 32767: classify := 'b'
  end
end;

begin
  for i := -3 to 9 do write(classify(i));
  writeln(classify(-100), classify(1000), classify(maxint));
  acc := 12;
  for o := plus to over do begin
    case o of
      plus: acc := acc + 3;
      minus: begin acc := acc - 1; write('-') end;
      times: acc := acc * 4;
      over: acc := acc div 8
    end;
    write(acc:4)
  end;
  writeln;
  for c := 'a' to 'k' do
    case c of
      'a', 'e', 'i': write('V');
      'b', 'c', 'd': case c of 'b': write('1'); 'c': write('2'); 'd': write('3') end;
      'f', 'g', 'h', 'j': write('.');
      'k': ;
    end;
  writeln;
  for b := false to true do
    case b of
      true: writeln('yes');
      false: writeln('no')
    end;
  i := 0; acc := 0;
  while i < 20 do begin
    case i mod 4 of
      0: acc := acc + i;
      1: acc := acc - 1;
      2, 3: ;
    end;
    i := i + 1
  end;
  writeln(acc:5)
end.
