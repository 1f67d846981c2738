// The decode pass and fused sequences: which records fuse, and that a fused sequence behaves as
// its instructions one by one when a counted run stops inside it, when one of them raises, and
// when a jump lands in its middle.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "interp/decode.h"
#include "loader/loader.h"
#include "machine/opcodes.h"
#include "process/stop.h"
#include "runtime/files.h"
#include "vm.h"

namespace zuvu::testing_vm {
namespace {

// Stand-ins for the loop's labels: the handler's number, recognisable in a decoded record.
struct Labels {
  const void* at[kHandlers];
  Labels() {
    for (int h = 0; h < kHandlers; ++h) at[h] = reinterpret_cast<const void*>(uintptr_t(h + 1));
  }
  const void* operator[](Handler h) const { return at[static_cast<int>(h)]; }
};

class Fused : public Vm {
 protected:
  Labels labels;
  Decoded out[kCodeRecords + 1];
  const void* plain[kCodeRecords + 1];

  void decode_code(DecodeOptions options) { decode(m.code, out, plain, labels.at, options); }

  // ldoi 24 (global word 24, byte 48), ldci 3, grti, fjp 6, then a marker for each way out.
  void loop_test() {
    place({{Op::ldo, 0, 24},
           {Op::ldc, kTypeInteger, 3},
           {Op::grt, kTypeInteger},
           {Op::fjp, 0, 6},
           {Op::ldc, kTypeInteger, 100},  // fell through: word 24 > 3
           {Op::ujp, 0, 2001},
           {Op::ldc, kTypeInteger, 200},  // jumped
           {Op::ujp, 0, 2001}});
  }
  // lao 48, ldoi 24, chki with bounds 1..10, deci 1, ixa 2: the address of a[i] for a[1..10].
  void array_element(int index) {
    set_W(m, 6, 0, index);
    set_W(m, kBoundsTableBase, 0, 1);
    set_W(m, kBoundsTableBase + 1, 0, 10);
    code({{Op::lao, 0, 48},
          {Op::ldo, 0, 24},
          {Op::chk, 0, kBoundsTableBase + 1},
          {Op::dec, 0, 1},
          {Op::ixa, 0, 2}});
  }
};

TEST_F(Fused, EveryAddressKeepsItsOwnRecordBesideTheFusedOne) {
  loop_test();
  decode_code({false, true, false});
  EXPECT_EQ(out[0].run, labels[Handler::ldo2_word_grt_fjp]);
  EXPECT_EQ(out[0].length, 4);
  EXPECT_EQ(plain[0], labels[Handler::ldo_2]);
  EXPECT_EQ(out[1].run, labels[Handler::push_word]);
  EXPECT_EQ(out[2].run, labels[Handler::grt_fjp]);  // a jump to the comparison fuses from there
  EXPECT_EQ(out[3].run, labels[Handler::fjp]);
  // Operands pre-scaled, each record its own.
  EXPECT_EQ(out[0].a, 48);
  EXPECT_EQ(out[1].a, 3);
  EXPECT_EQ(out[3].a, 6);
  EXPECT_EQ(out[kCodeRecords].run, labels[Handler::end]);
  EXPECT_EQ(out[kCodeRecords].length, 0);

  decode_code({false, false, false});
  EXPECT_EQ(out[0].run, labels[Handler::ldo_2]);
  EXPECT_EQ(out[0].length, 1);
}

TEST_F(Fused, EachAddressTakesTheFewestDispatchesAlongItsLine) {
  // sroi 28, ldoi 24, inci 1, sroi 24: sroi then the loop step (2 dispatches) beats sroi-ldoi
  // fused, inci, sroi (3).
  place({{Op::sro, 0, 28}, {Op::ldo, 0, 24}, {Op::inc, 0, 1}, {Op::sro, 0, 24}});
  decode_code({false, true, false});
  EXPECT_EQ(out[0].run, labels[Handler::sro_2]);
  EXPECT_EQ(out[1].run, labels[Handler::ldo2_adjust_sro2]);
}

TEST_F(Fused, SourceLineMarksAndTheJumpsToThem) {
  place({{Op::ujp, 0, 2}, {Op::fjp, 0, 2}, {Op::rem, ' ', 7}, {Op::rem, ' ', 9}, {Op::nop}});
  decode_code({true, true, false});  // debugging: every mark calls the debug engine
  EXPECT_EQ(out[2].run, labels[Handler::rem]);
  EXPECT_EQ(out[0].a, 2);
  decode_code({false, true, false});  // a counted run without debugging: marks are counted
  EXPECT_EQ(out[2].run, labels[Handler::skip]);
  EXPECT_EQ(out[0].a, 2);
  decode_code({false, true, true});  // a run without debugging: jumps go past the marks
  EXPECT_EQ(out[0].a, 4);
  EXPECT_EQ(out[1].a, 4);
}

TEST_F(Fused, InstructionsGoPastTheMarkAfterThemWhileMarksDoNothing) {
  code({{Op::sro, 0, 24},
        {Op::rem, ' ', 7},
        {Op::rem, ' ', 9},
        {Op::ldo, 0, 24},
        {Op::ldc, kTypeInteger, 1},
        {Op::add, kTypeInteger},
        {Op::rem, ' ', 11},
        {Op::sro, 0, 26}});
  decode_code({false, true, false});
  EXPECT_EQ(out[0].run, labels[Handler::sro2_on]);
  EXPECT_EQ(out[0].length, 1);
  EXPECT_EQ(out[0].marks, 1);
  EXPECT_EQ(out[1].run, labels[Handler::skip]);  // reached by a jump to it
  EXPECT_EQ(out[3].run, labels[Handler::ldo2_word_add_on]);
  EXPECT_EQ(out[3].length, 3);
  EXPECT_EQ(out[3].marks, 1);
  decode_code({true, true, false});  // marks that call line_hook stay in the line
  EXPECT_EQ(out[0].run, labels[Handler::sro_2]);
  EXPECT_EQ(out[3].run, labels[Handler::ldo2_word_add]);
  EXPECT_EQ(out[3].marks, 0);

  // A counted run counts the marks it went past, and stops among them.
  push_int(5);
  EXPECT_EQ(run_counted(st, 100), 9);
  EXPECT_EQ(W(m, 6, 2), 6);  // word 26: 5 + 1
  SetUp();
  push_int(5);
  code({{Op::sro, 0, 24}, {Op::rem, ' ', 7}, {Op::rem, ' ', 9}});
  EXPECT_EQ(run_counted(st, 2), 2);
  EXPECT_EQ(m.pc, 2);
  EXPECT_EQ(m.sp, -1);
  // A jump from an instruction that would go past the mark after it: the mark did not run.
  for (int condition : {0, 1}) {
    SetUp();
    code({{Op::ldc, kTypeBoolean, condition},
          {Op::fjp, 0, 4},
          {Op::rem, ' ', 7},
          {Op::nop},
          {Op::ldc, kTypeInteger, 9}});
    decode_code({false, true, false});
    EXPECT_EQ(out[1].run, labels[Handler::fjp_on]);
    EXPECT_EQ(run_counted(st, 100), condition ? 6 : 4) << condition;
    EXPECT_EQ(top_int(), 9) << condition;
  }
}

TEST_F(Fused, LoopTestRunsAsItsInstructions) {
  for (int value : {2, 3, 4, -5}) {
    SetUp();
    set_W(m, 6, 0, value);
    loop_test();
    exec_placed();
    EXPECT_EQ(m.sp, 0) << value;
    EXPECT_EQ(top_int(), value > 3 ? 100 : 200) << value;
    // What the unfused instructions leave above the top: the constant.
    EXPECT_EQ(W(m, 1, 0), 3) << value;
  }
}

TEST_F(Fused, CountedRunStopsInsideAFusedSequenceAndResumes) {
  set_W(m, 6, 0, 9);
  loop_test();
  EXPECT_EQ(run_counted(st, 2), 2);  // ldoi and ldci
  EXPECT_EQ(m.pc, 2);
  EXPECT_EQ(m.sp, 1);
  EXPECT_EQ(top_int(), 3);
  EXPECT_EQ(run_counted(st, 1), 1);  // grti
  EXPECT_EQ(m.pc, 3);
  EXPECT_EQ(m.sp, 0);
  EXPECT_EQ(run_counted(st, 100), 3);  // fjp, ldci 100, the jump past the end
  EXPECT_EQ(top_int(), 100);
}

TEST_F(Fused, JumpIntoTheMiddleRunsTheRestUnfused) {
  // Address 0 is a case jump; with index 2 it lands on the grti of the loop test at 1..4,
  // which compares the two values already pushed.
  set_W(m, 6, 0, 1);
  push_int(7);
  push_int(3);
  push_int(2);
  place({{Op::xjp, 0, 1},
         {Op::ldo, 0, 24},
         {Op::ldc, kTypeInteger, 3},
         {Op::grt, kTypeInteger},
         {Op::fjp, 0, 7},
         {Op::ldc, kTypeInteger, 100},
         {Op::ujp, 0, 2001},
         {Op::ldc, kTypeInteger, 200},
         {Op::ujp, 0, 2001}});
  exec_placed();
  EXPECT_EQ(m.sp, 0);
  EXPECT_EQ(top_int(), 100);  // 7 > 3, whatever word 24 holds
}

TEST_F(Fused, ErrorInsideAFusedSequenceReportsAtItsOwnInstructionAndGoesOn) {
  array_element(11);
  m.sp = 3;
  std::string out = exec_placed();
  // The range check's own pc, p and q, with the two pushes done.
  EXPECT_EQ(out,
            "\nInteger value out of range.\npc = 2      sp = 5     mp = 0      np = 1281   "
            "ep = 5      p = 0     q = 1522 \n");
  // Then deci and ixa ran: the address of a[11], one element past the end.
  EXPECT_EQ(m.sp, 4);
  EXPECT_EQ(top_int(), 0);
  EXPECT_EQ(top_w1(), 48 + 20);
}

TEST_F(Fused, CountedRunCountsAFusedSequenceThatRaisesAsItsInstructions) {
  array_element(11);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(run_counted(st, 100), 6);  // five instructions and the jump past the end
  ::testing::internal::GetCapturedStdout();
  SetUp();
  array_element(11);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(run_counted(st, 3), 3);  // up to the range check, which reports
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Integer value out of range."), std::string::npos);
  EXPECT_EQ(m.pc, 3);
}

TEST_F(Fused, MarkAndCallReturnAfterTheCall) {
  m.sp = 4;
  place({{Op::mst, 0}, {Op::cup, 0, 5}, {Op::ldc, kTypeInteger, 7}, {Op::ujp, 0, 2001}});
  place({{Op::ent, 2, 1}, {Op::ret, kTypeProcedure}}, 5);
  decode_code({false, true, false});
  EXPECT_EQ(out[0].run, labels[Handler::mst_cup]);
  exec_placed();
  EXPECT_EQ(W(m, 9, 0), 2);  // the return address in the mark: the record after the cup
  EXPECT_EQ(m.mp, 0);
  EXPECT_EQ(m.sp, 5);  // the procedure left nothing; then the 7
  EXPECT_EQ(top_int(), 7);
}

// The benchmark programs, fused and unfused (a counted run with a step hook runs unfused),
// stopped after the same number of instructions: the same registers and the same store.
TEST_F(Fused, BenchmarkProgramsRunAsUnfused) {
  struct Result {
    long count = 0;
    int16_t pc = 0, sp = 0, mp = 0, ep = 0;
    std::string store;
  };
  auto run_program = [&](const std::string& path, long limit, bool fused) {
    SetUp();
    Result r;
    std::FILE* f = std::fopen(path.c_str(), "r");
    EXPECT_NE(f, nullptr) << path;
    if (f == nullptr) return r;
    ::testing::internal::CaptureStdout();
    load(m, f, st.settings);
    std::fclose(f);
    m.start_registers();
    define_standard_files(st);
    StepHook no_op = [](void*, int) {};
    r.count = run_counted(st, limit, fused ? nullptr : no_op);
    close_all_files(st);
    ::testing::internal::GetCapturedStdout();
    r.pc = m.pc;
    r.sp = m.sp;
    r.mp = m.mp;
    r.ep = m.ep;
    r.store.assign(reinterpret_cast<const char*>(m.mem), kStoreBytes);
    return r;
  };
  for (const char* name : {"sieve", "fib", "loops", "reals", "sort"}) {
    std::string path = std::string(ZUVU_TEST_DATA) + "/../bench/" + name + ".pcd";
    for (long limit : {999983L, 2000000L}) {
      Result unfused = run_program(path, limit, false);
      Result fused = run_program(path, limit, true);
      EXPECT_EQ(unfused.count, limit) << name;
      EXPECT_EQ(fused.count, limit) << name;
      EXPECT_EQ(fused.pc, unfused.pc) << name << " " << limit;
      EXPECT_EQ(fused.sp, unfused.sp) << name << " " << limit;
      EXPECT_EQ(fused.mp, unfused.mp) << name << " " << limit;
      EXPECT_EQ(fused.ep, unfused.ep) << name << " " << limit;
      EXPECT_TRUE(fused.store == unfused.store) << name << " " << limit;
    }
  }
}

// An instruction of each plain handler that fused sequences are made of, with operands that
// keep a run inside the store: loads and stores on the globals, jumps past the end, calls of
// the procedure at address 100, range checks against 1..10.
Rec example(Handler h) {
  using enum Handler;
  switch (h) {
    case ldo_2: return {Op::ldo, 0, 24};
    case ldo_8: return {Op::ldor, 0, 24};
    case ldo_1: return {Op::ldoc, 0, 48};
    case lod0_4: return {Op::loda, 0, 4};
    case ind_1: return {Op::indc, 0, 1};
    case ind_4: return {Op::inda, 0, 2};
    case push_nil: return {Op::ldc, kTypeAddress};
    case equ_c: return {Op::equ, kTypeChar};
    case equ_a: return {Op::equ, kTypeAddress};
    case not_b: return {Op::not_, kTypeBoolean};
    case ior_b: return {Op::ior, kTypeBoolean, 2001};
    case and_b: return {Op::and_, kTypeBoolean, 2001};
    case chk_a: return {Op::chka};
    case lod0_2: return {Op::lod, 0, 4};
    case sro_2: return {Op::sro, 0, 26};
    case sro_8: return {Op::sror, 0, 28};
    case str0_2: return {Op::str, 0, 5};
    case sto_1: return {Op::stob};
    case ind_2: return {Op::ind, 0, 2};
    case push_address: return {Op::lao, 0, 48};
    case push_word: return {Op::ldc, kTypeInteger, 3};
    case push_byte: return {Op::ldc, kTypeChar, 'a'};
    case lct8: return {Op::lct, kTypeReal, 6};
    case adjust0: return {Op::dec, 0, 1};
    case add_i: return {Op::add, kTypeInteger};
    case sub_i: return {Op::sub, kTypeInteger};
    case mpy_i: return {Op::mpy, kTypeInteger};
    case mod: return {Op::mod};
    case add_r: return {Op::add, kTypeReal};
    case sub_r: return {Op::sub, kTypeReal};
    case mpy_r: return {Op::mpy, kTypeReal};
    case div_r: return {Op::div, kTypeReal};
    case zdv_r: return {Op::zdv, kTypeReal};
    case ngt_r: return {Op::ngt, kTypeReal};
    case flt: return {Op::flt};
    case equ_i: return {Op::equ, kTypeInteger};
    case neq_i: return {Op::neq, kTypeInteger};
    case geq_i: return {Op::geq, kTypeInteger};
    case grt_i: return {Op::grt, kTypeInteger};
    case leq_i: return {Op::leq, kTypeInteger};
    case les_i: return {Op::les, kTypeInteger};
    case chk_i: return {Op::chk, 0, kBoundsTableBase + 1};
    case ixa: return {Op::ixa, 0, 2};
    case fjp: return {Op::fjp, 0, 2001};
    case ujp: return {Op::ujp, 0, 2001};
    case ent0: return {Op::ent, 0, 30};
    case ent1: return {Op::ent, 1, 4};
    case mst: return {Op::mst, 0};
    case cup: return {Op::cup, 0, 100};
    case ret: return {Op::ret, kTypeInteger};
    default: return {Op::nop};
  }
}

// Every row of the sequence table, as its instructions alone and with a source-line mark after
// them, on stacks of values that take each comparison both ways, pass and fail the range
// check, divide by zero, and overflow the store: run fused and unfused (a counted run with a
// step hook), stopped after each count up to the end, the two leave the same registers, store
// and output, errors reported at their own records.
TEST_F(Fused, EverySequenceRunsAsItsInstructions) {
  struct Result {
    long count = 0;
    int16_t pc = 0, sp = 0, mp = 0, ep = 0;
    int status = -1;  // a stop's status, -1 for none
    std::string store, output;
  };
  struct Case {
    int value;  // word 0 of every stacked cell and of the globals; half of it the constant
    int np;     // the heap's start, 0 where it stays
  };
  const Case cases[] = {{6, 0}, {0, 0}, {11, 0}, {-1, 0}, {6, 20}, {6, 32}};
  for (const Sequence& row : kSequences) {
    for (bool marked : {false, true}) {
      for (const Case& c : cases) {
        std::vector<Rec> instructions;
        for (int i = 0; i < row.length; ++i) {
          Rec r = example(row.plain[i]);
          // mst and cup: the call passes the cells pushed between them.
          if (row.plain[i] == Handler::cup) r.p = row.length - 2;
          if (row.plain[i] == Handler::push_word || row.plain[i] == Handler::push_byte)
            r.q = c.value / 2;
          instructions.push_back(r);
        }
        auto prepare = [&] {
          SetUp();
          int at = 0;
          for (const Rec& r : instructions) place({r}, at++);
          if (marked) place({{Op::rem, ' ', 7}}, at++);
          place({{Op::ujp, 0, 2001}}, at);
          place({{Op::ent, 2, 6}, {Op::ret, kTypeProcedure}}, 100);
          set_W(m, kBoundsTableBase, 0, 1);
          set_W(m, kBoundsTableBase + 1, 0, 10);
          if (c.np != 0) m.np = static_cast<int16_t>(c.np);
          for (int cell = 1; cell < 6; ++cell) {
            for (int word = 0; word < 4; ++word)
              set_W(m, cell, word, c.value == 0 ? 0 : 100 + 4 * cell + word);
          }
          for (int cell = 6; cell < 10; ++cell) set_W(m, cell, 0, c.value);
          m.sp = 5;
          for (int k = 0; k < 4; ++k) {
            push_addr(c.value, c.value == 0 ? 0 : 2);
            set_W(m, m.sp, 3, c.value == 0 ? 0 : 0x3ff0);  // a real near 1, or 0
          }
        };
        auto run = [&](long limit, bool fused) {
          prepare();
          Result r;
          StepHook no_op = [](void*, int) {};
          ::testing::internal::CaptureStdout();
          try {
            r.count = run_counted(st, limit, fused ? nullptr : no_op);
          } catch (const Stopped& stop) {
            r.status = stop.status;
          }
          r.output = ::testing::internal::GetCapturedStdout();
          r.pc = m.pc;
          r.sp = m.sp;
          r.mp = m.mp;
          r.ep = m.ep;
          r.store.assign(reinterpret_cast<const char*>(m.mem), kStoreBytes);
          return r;
        };
        const std::string what = std::to_string(static_cast<int>(row.fused)) + " value " +
                                 std::to_string(c.value) + " np " + std::to_string(c.np) +
                                 (marked ? " marked" : "");
        prepare();
        decode_code({false, true, false});
        for (int i = 0; i < row.length; ++i)
          ASSERT_EQ(plain[i], labels[row.plain[i]]) << what << ": no example for step " << i;
        ASSERT_EQ(out[0].run, labels.at[static_cast<int>(row.fused) + marked]) << what;
        ASSERT_EQ(out[0].length, row.length) << what;
        for (long limit = 1; limit <= row.length + 3; ++limit) {
          Result fused = run(limit, true), unfused = run(limit, false);
          const std::string at = what + " limit " + std::to_string(limit);
          EXPECT_EQ(fused.count, unfused.count) << at;
          EXPECT_EQ(fused.pc, unfused.pc) << at;
          EXPECT_EQ(fused.sp, unfused.sp) << at;
          EXPECT_EQ(fused.mp, unfused.mp) << at;
          EXPECT_EQ(fused.ep, unfused.ep) << at;
          EXPECT_EQ(fused.status, unfused.status) << at;
          EXPECT_EQ(fused.output, unfused.output) << at;
          EXPECT_TRUE(fused.store == unfused.store) << at;
        }
      }
    }
  }
}

TEST_F(Fused, EntryOverflowsReportEachAtItsOwnEntry) {
  m.np = 20;
  std::string out = exec({{Op::ent, 0, 30}, {Op::ent, 1, 4}});
  EXPECT_EQ(out,
            "\nSP store overflow.\npc = 0      sp = 30    mp = 0      np = 20     ep = 5      "
            "p = 0     q = 30   \n"
            "\nEP store overflow.\npc = 1      sp = 30    mp = 0      np = 20     ep = 34     "
            "p = 1     q = 4    \n");
}

}  // namespace
}  // namespace zuvu::testing_vm
