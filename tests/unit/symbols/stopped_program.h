// A stopped program for the tests of what the debug symbols show: its symbols, as the compiler
// writes them, and a store holding one variable of every kind in three active frames.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "machine/machine.h"
#include "machine/opcodes.h"
#include "symbols/symbols.h"
#include "symbols/values.h"

namespace zuvu {

// A program with one variable of every kind, a function `fact` and a procedure `inner` nested
// in it, as the compiler describes them.
constexpr const char* kProgram =
    "i symbols 1 zuvu-pc-1.0.0\n"
    "i source fnv1a64:0123456789abcdef my prog.pas\n"
    "i sourcepath /home/ann/my prog.pas\n"
    " ent 0\n"
    "i type 1 integer 2\n"
    "i type 2 real 8\n"
    "i type 3 boolean 1\n"
    "i type 4 char 1\n"
    "i type 5 enum 2 3 red green blue colour\n"
    "i type 6 subrange 2 1 1 9\n"
    "i type 7 subrange 1 4 97 122\n"
    "i type 8 set 8 5\n"
    "i type 9 set 8 10\n"
    "i type 10 subrange 2 1 0 63\n"
    "i type 11 array 6 0 12 1 1 3 2\n"
    "i type 12 subrange 2 1 1 3\n"
    "i type 13 array 5 1 14 4 1 5 1\n"
    "i type 14 subrange 2 1 1 5\n"
    "i field 15 c 0 5 0\n"  // fields may come before their type
    "i field 15 n 2 6 0\n"
    "i type 15 record 4 0 pair\n"
    "i type 16 pointer 4 17\n"
    "i type 17 record 6 0 node\n"
    "i field 17 key 0 1 0\n"
    "i field 17 next 2 16 0\n"
    "i type 18 text 1\n"
    "i type 19 string 3 3\n"
    "i type 21 enum 2 2 circle square\n"
    "i type 22 record 10 0\n"
    "i field 22 kind 0 21 0\n"
    "i field 22 radius 2 2 1\n"
    "i field 22 side 2 1 2\n"
    "i variant 22 1 0 kind 0\n"
    "i variant 22 2 0 kind 1\n"
    "i type 23 array 8 0 24 25 1 2 4\n"
    "i type 24 subrange 2 1 1 2\n"
    "i type 25 array 4 0 26 1 0 1 2\n"
    "i type 26 subrange 2 1 0 1\n"
    "i type 27 array 6 0 28 1 0 2 2\n"
    "i type 28 subrange 5 0 0 2\n"
    "i type 29 future 4 1 2 3\n"  // a kind of a later version: skipped
    "i proc 0 demo program 0 -1 50 52 80 30 0\n"
    "i proc 1 fact function 1 0 10 11 30 8 1\n"
    "i proc 2 inner procedure 2 1 30 31 50 8 0\n"
    "i var 0 local input 40 18\n"
    "i var 0 local output 42 18\n"
    "i var 0 local i 48 1\n"
    "i var 0 local x 56 2\n"
    "i var 0 local b 64 3\n"
    "i var 0 local c 65 4\n"
    "i var 0 local col 66 5\n"
    "i var 0 local sr 68 6\n"
    "i var 0 local lc 70 7\n"
    "i var 0 local cs 72 8\n"
    "i var 0 local ns 80 9\n"
    "i var 0 local arr 88 11\n"
    "i var 0 local str 96 13\n"
    "i var 0 local pr 104 15\n"
    "i var 0 local p 112 16\n"
    "i var 0 local vr 120 22\n"
    "i var 0 local m2 136 23\n"
    "i var 0 local bycol 144 27\n"
    "i var 1 result fact 0 1\n"
    "i var 1 value n 40 1\n"
    "i var 1 local k 48 1\n"
    "i var 2 ref v 40 1\n"
    "i var 2 routine f 48 0\n"
    "i var 2 value s 56 19\n"
    "q\n";

constexpr int kMainMark = 0, kFactMark = 200, kInnerMark = 220;

class StoppedProgram : public ::testing::Test {
 protected:
  Machine m;
  Symbols s = parse_symbols(kProgram);

  void SetUp() override {
    m.reset();
    m.code_size = 100;
    for (int a : {12, 35, 55}) m.code[a].op = Op::rem;
    // Stopped in inner (just after its mark at 35), called from fact at 19, called from the
    // program at 59.
    m.pc = 36;
    m.mp = kInnerMark;
    set_W(m, kInnerMark + 1, 0, kFactMark);
    set_W(m, kInnerMark + 2, 0, kFactMark);
    set_W(m, kInnerMark + 4, 0, 20);
    set_W(m, kFactMark + 1, 0, kMainMark);
    set_W(m, kFactMark + 2, 0, kMainMark);
    set_W(m, kFactMark + 4, 0, 60);

    store16(m, 48, -42);
    store_real(m, 56, 3.14);
    store8(m, 64, 2);  // any non-zero byte is true
    store8(m, 65, '\'');
    store16(m, 66, 2);
    store16(m, 68, 9);
    store8(m, 70, 'q');
    store64(m, 72, 0b101);
    store64(m, 80, 0b111010);
    store16(m, 88, 7), store16(m, 90, 0), store16(m, 92, -1);
    std::memcpy(m.mem + 96, "ab\ncd", 5);
    store16(m, 104, 1), store16(m, 106, 4);
    // p points to a node at cell 1200 whose next points to one at byte 9608 (cell 1201).
    store16(m, 112, 1200), store16(m, 114, 0);
    store16(m, 9600, 10), store16(m, 9602, 1201), store16(m, 9604, 0);
    store16(m, 9608, 20), store16(m, 9610, 0), store16(m, 9612, 0);
    store16(m, 120, 1), store16(m, 122, 5);
    store16(m, 136, 1), store16(m, 138, 2), store16(m, 140, 3), store16(m, 142, 4);
    store16(m, 144, 11), store16(m, 146, 22), store16(m, 148, 33);
    store16(m, kFactMark * 8 + 40, 5);                                       // fact's n
    store16(m, kFactMark * 8 + 48, 2);                                       // fact's k
    store16(m, kFactMark * 8, 120);                                          // fact's result
    store16(m, kInnerMark * 8 + 40, 6), store16(m, kInnerMark * 8 + 42, 0);  // v: var i
    std::memcpy(m.mem + kInnerMark * 8 + 56, "x'y", 3);
  }

  Frame inner() { return current_frame(s, m); }
};

}  // namespace zuvu
