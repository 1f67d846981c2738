// Jumps, calls and returns, halt, the illegal-opcode handler, the end of the code and the
// run-time error report as the loop raises it.
#include "as_process.h"
#include "machine/opcodes.h"
#include "vm.h"

namespace zuvu::testing_vm {
namespace {

// Drives the interpreter with short hand-placed programs and checks the registers, stack cells and
// printed reports they leave. Tests set registers and records directly, then run to the end, or
// for a counted number of instructions where a state in mid-call matters. A jump to 2001, one past
// the last record, ends a program without an error. Table tests call SetUp themselves for each
// row, since the registers and settings left by one row would otherwise reach the next.
class Control : public Vm {
 protected:
  // A caller frame at mp 0 (sp 9, ep 20) calls a function at 10 with one parameter, 42,
  // which the function returns; the call returns to 3, which ends the run.
  void call_program(int ret_p, int ret_q) {
    m.mp = 0;
    m.sp = 9;
    m.ep = 20;
    // The mark takes cells 10 to 14 and the constant cell 15, so cup 1 sets mp to 15 - (1 + 4) =
    // 10. In the callee ent 0 8 makes sp 10 + 8 = 18, and ent 1 4 makes ep 18 + 4 = 22.
    place({{Op::mst, 0}, {Op::ldc, kTypeInteger, 42}, {Op::cup, 1, 10}, {Op::ujp, 0, 2001}});
    place({{Op::ent, 0, 8},
           {Op::ent, 1, 4},
           {Op::lod, 0, 20},  // the parameter, cell mp + 5 (word 20)
           {Op::str, 0, 0},   // into the result cell
           {Op::ret, ret_p, ret_q}},
          10);
  }
};

TEST_F(Control, Jumps) {
  struct Case {
    int op, top, q, marker;  // marker: 1 when it fell through, 2 when it jumped
  };
  // fjp jumps on 0 alone, so 9 counts as true. xjp adds the popped value to q: 5 + -4 = 1 lands on
  // the record right after it, which looks like falling through.
  const Case cases[] = {
      {Op::fjp, 0, 3, 2},  {Op::fjp, 1, 3, 1}, {Op::fjp, 9, 3, 1}, {Op::xjp, 2, 1, 2},  // 2 + 1 = 3
      {Op::xjp, 5, -4, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    push_int(c.top);
    exec({{c.op, 0, c.q},
          {Op::ldc, kTypeInteger, 1},
          {Op::ujp, 0, 2001},
          {Op::ldc, kTypeInteger, 2}});
    // The marker constant refills the cell that the condition left, so sp is back at 0; an
    // unpopped condition would make it 1.
    EXPECT_EQ(m.sp, 0) << "op " << c.op << " top " << c.top;  // the condition is popped
    EXPECT_EQ(top_int(), c.marker) << "op " << c.op << " top " << c.top;
  }
}

TEST_F(Control, CallEnterAndFunctionReturn) {
  // The five counted instructions are mst, ldc, cup and the two ents, which leaves pc at the lod
  // in record 12.
  call_program(kTypeInteger, 0);
  // Stop inside the function, after ent 1, to see the frame.
  EXPECT_EQ(run_counted(st, 5), 5);
  EXPECT_EQ(m.mp, 10);
  EXPECT_EQ(m.sp, 18);
  EXPECT_EQ(m.ep, 22);
  EXPECT_EQ(m.pc, 12);
  EXPECT_EQ(W(m, 11, 0), 0);   // static link
  EXPECT_EQ(W(m, 12, 0), 0);   // dynamic link
  EXPECT_EQ(W(m, 13, 0), 20);  // caller's ep
  EXPECT_EQ(W(m, 14, 0), 3);   // return address
  EXPECT_EQ(W(m, 15, 0), 42);  // parameter
  // Goes on from record 12 in the same state: lod and str put 42 into cell 10, and ret leaves sp
  // at the callee's mp, where that result lies.
  exec_placed();
  EXPECT_EQ(m.mp, 0);
  EXPECT_EQ(m.sp, 10);  // the result cell is the new top
  EXPECT_EQ(m.ep, 20);
  EXPECT_EQ(top_int(), 42);
}

TEST_F(Control, ProcedureReturnLeavesNothing) {
  call_program(kTypeProcedure, 0);
  exec_placed();
  EXPECT_EQ(m.mp, 0);
  // The result cell goes too: sp ends at the callee's mp - 1 = 9, its value before the mark.
  EXPECT_EQ(m.sp, 9);
  EXPECT_EQ(m.ep, 20);
}

// With q 59 ret takes only the return address 3 from the frame, where the ujp ends the run; mp, sp
// and ep stay the callee's.
TEST_F(Control, ReturnWithQ59OnlyJumpsBack) {
  call_program(kTypeInteger, 59);
  exec_placed();
  EXPECT_EQ(m.pc, 2001);
  EXPECT_EQ(m.mp, 10);
  EXPECT_EQ(m.sp, 18);
  EXPECT_EQ(m.ep, 22);
}

TEST_F(Control, MarkTakesTheStaticLinkFromOuterLevels) {
  // Frames 40 -> 30 -> 20 by static link; mst p stores the frame p levels out.
  for (int level = 0; level < 3; ++level) {
    SetUp();
    m.mp = 40;
    m.ep = 77;
    m.sp = 45;
    set_W(m, 41, 0, 30);
    set_W(m, 31, 0, 20);
    set_W(m, 46, 0, 999);  // the result cell is not written
    exec({{Op::mst, level}});
    // The mark takes five cells, 46 to 50. The last is for the return address, which cup fills in.
    EXPECT_EQ(m.sp, 50);
    EXPECT_EQ(W(m, 46, 0), 999);
    // Level 0 stores mp itself, 40; level 1 follows cell 41 to 30; level 2 goes on through cell 31
    // to 20.
    EXPECT_EQ(W(m, 47, 0), 40 - 10 * level);
    EXPECT_EQ(W(m, 48, 0), 40);
    EXPECT_EQ(W(m, 49, 0), 77);
  }
}

TEST_F(Control, CallWithParametersSetsMpBelowThem) {
  m.sp = 20;
  code({{Op::cup, 3, 5}}, 0);
  // An empty list leaves just the closing jump at 5, so the run ends inside the callee with its mp
  // still set.
  code({}, 5);
  exec_placed();
  EXPECT_EQ(m.mp, 13);  // 20 - (3 + 4)
  EXPECT_EQ(W(m, 17, 0), 1);
  EXPECT_EQ(m.sp, 20);
}

TEST_F(Control, EnterChecksOnlyForms0And1) {
  struct Case {
    int p, q;
    const char* error;
    int sp, ep;
  };
  // The limit is np, 1281 here, and reaching it is allowed: 1270 + 11 = 1281 passes and 1270 + 12
  // = 1282 reports. Forms 2 and 3 set sp and ep as 0 and 1 do but without the check, and forms 4
  // and 255 change neither.
  const Case cases[] = {
      {0, 11, nullptr, 1281, 5},
      {0, 12, "SP store overflow.", 1282, 5},
      {2, 12, nullptr, 1282, 5},
      {1, 21, nullptr, 1260, 1281},
      {1, 22, "EP store overflow.", 1260, 1282},
      {3, 22, nullptr, 1260, 1282},
      {4, 500, nullptr, 1260, 5},
      {255, 500, nullptr, 1260, 5},
  };
  for (const Case& c : cases) {
    SetUp();
    m.mp = 1270;
    m.sp = 1260;
    std::string out = exec({{Op::ent, c.p, c.q}});
    EXPECT_EQ(m.sp, c.sp) << "p " << c.p;  // an overflowing value is kept
    EXPECT_EQ(m.ep, c.ep) << "p " << c.p;
    if (c.error) {
      // A report begins with a newline, so the search starts at index 1 to find the end of the
      // message line; the register line after it is not compared.
      EXPECT_EQ(out.substr(0, out.find('\n', 1) + 1), std::string("\n") + c.error + "\n");
    } else {
      EXPECT_EQ(out, "");
    }
  }
}

TEST_F(Control, BypassDepthFollowsCallsOnlyWhileDebuggingInBypassMode) {
  struct Case {
    bool debugging, bypass;
    int start, ret_q, want_in_call, want_after;
  };
  // In bypass mode with debugging on, cup raises the depth and a ret with q 0 lowers it. Returns
  // with q 44 or 59 keep it, so a start of 2 ends at 3.
  const Case cases[] = {
      {true, true, 0, 0, 1, 0},  {true, true, 2, 44, 3, 3}, {true, false, 0, 0, 0, 0},
      {false, true, 0, 0, 0, 0}, {true, true, 0, 59, 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    st.settings.debugging = c.debugging;
    st.engine.bypass_mode = c.bypass;
    st.engine.bypass_depth = c.start;
    m.sp = 9;
    place({{Op::mst, 0}, {Op::cup, 0, 10}, {Op::ujp, 0, 2001}});
    place({{Op::ret, kTypeProcedure, c.ret_q}}, 10);
    // Stops after mst and cup, before the callee's ret can lower the depth again.
    run_counted(st, 2);
    EXPECT_EQ(st.engine.bypass_depth, c.want_in_call);
    exec_placed();
    EXPECT_EQ(st.engine.bypass_depth, c.want_after);
  }
  // A return at depth 0 stays at 0.
  SetUp();
  st.settings.debugging = true;
  st.engine.bypass_mode = true;
  m.sp = 9;
  place({{Op::mst, 0}, {Op::cupt, 0, 10}, {Op::ujp, 0, 2001}});
  place({{Op::ujp, 0, 12}, {Op::ujp, 0, 2001}, {Op::ret, kTypeProcedure}}, 10);
  set_W(m, 4, 0, 2);  // cupt makes no frame: ret reads mp 0's return cell
  exec_placed();
  EXPECT_EQ(st.engine.bypass_depth, 0);
}

TEST_F(Control, CallWithoutFrameJumpsOnly) {
  m.sp = 7;
  m.mp = 3;
  code({{Op::cupt, 2, 5}});
  code({{Op::ldc, kTypeInteger, 9}}, 5);
  exec_placed();
  EXPECT_EQ(m.mp, 3);
  // One above the starting 7, from the constant alone: cupt pushes nothing and its p of 2 takes
  // nothing off.
  EXPECT_EQ(m.sp, 8);
  EXPECT_EQ(top_int(), 9);
}

TEST_F(Control, HaltStatus) {
  struct Case {
    int p, top, status;
  };
  // Only the integer form takes its status from the top of the stack. A process status keeps the
  // low 8 bits, so -1 comes out as 255.
  const Case cases[] = {{kTypeInteger, 3, 3},
                        {kTypeInteger, 0, 0},
                        {kTypeInteger, -1, 255},
                        {kTypeProcedure, 3, 0},
                        {0, 7, 0}};
  for (const Case& c : cases) {
    SetUp();
    push_int(c.top);
    code({{Op::hlt, c.p}});
    // The exit happens in the death test's child process, so the test itself survives to try the
    // next row.
    EXPECT_EXIT(as_process(st, [&] { run(st); }), ::testing::ExitedWithCode(c.status), "")
        << "p " << c.p;
  }
}

TEST_F(Control, EveryNumberWithoutAnOperationReportsIllegalOpcodeAndGoesOn) {
  // Counted so that the total below also catches an opcode that gains or loses its operation in
  // the table.
  int illegal = 0;
  for (int op = 0; op < 256; ++op) {
    if (opcode_info(op).runs) continue;
    ++illegal;
    SetUp();
    m.sp = 3;
    m.code[0] = Instruction{Op::nop, 0, 0};
    m.code[1] = Instruction{Op::nop, 0, 0};
    code({{op, 7, -12}, {Op::ldc, kTypeInteger, 5}}, 2);
    std::string out = exec_placed();
    EXPECT_EQ(out,
              "\nIllegal op code.\npc = 2      sp = 3     mp = 0      np = 1281   ep = 5      "
              "p = 7     q = -12  \n")
        << "op " << op;
    EXPECT_EQ(m.sp, 4) << "op " << op;  // the next record ran
  }
  // 51-54, 92, 96-98, 102, 110-119, 123, 126-130, 132, 135-149, 153-169 and 171-255.
  EXPECT_EQ(illegal, 4 + 1 + 3 + 1 + 10 + 1 + 5 + 1 + 15 + 17 + 85);
}

TEST_F(Control, CaseErrorReportsAndGoesOn) {
  std::string out = exec({{Op::ujc}, {Op::ldc, kTypeInteger, 5}});
  EXPECT_EQ(out,
            "\nIncorrect index in case statement.\npc = 0      sp = -1    mp = 0      np = 1281   "
            "ep = 5      p = 0     q = 0    \n");
  EXPECT_EQ(m.sp, 0);
}

TEST_F(Control, RunningPastTheLastRecordEndsTheLoop) {
  m.code[0] = Instruction{Op::ujp, 0, 1999};
  m.code[1999] = Instruction{Op::nop, 0, 0};
  m.code[2000] = Instruction{Op::ldc, kTypeInteger, 8};
  // Counts the ujp, the nop at 1999 and the ldc at 2000; pc then moves to 2001 and the loop ends.
  EXPECT_EQ(run_counted(st, 100), 3);
  EXPECT_EQ(m.pc, 2001);
  EXPECT_EQ(m.sp, 0);
  // A target beyond the code ends the run quietly and stays in pc as given, up to the largest
  // 16-bit value.
  for (int to : {2001, 2002, 32767}) {
    SetUp();
    m.code[0] = Instruction{Op::ujp, 0, static_cast<int16_t>(to)};
    EXPECT_EQ(run_counted(st, 100), 1);
    EXPECT_EQ(m.pc, to);
  }
}

TEST_F(Control, CountedRunStopsAtTheLimitAndResumes) {
  code({{Op::ldc, kTypeInteger, 1}, {Op::ldc, kTypeInteger, 2}, {Op::add, kTypeInteger}});
  EXPECT_EQ(run_counted(st, 2), 2);
  EXPECT_EQ(m.pc, 2);
  EXPECT_EQ(m.sp, 1);
  // A limit of 0 runs nothing and leaves pc where it was.
  EXPECT_EQ(run_counted(st, 0), 0);
  EXPECT_EQ(m.pc, 2);
  EXPECT_EQ(run_counted(st, 100), 2);  // add and the jump past the end
  EXPECT_EQ(top_int(), 3);
}

TEST_F(Control, JumpBelowAddressZeroEndsTheRunWhateverTheCountdown) {
  for (int op : {Op::ujp, Op::xjp}) {
    SetUp();
    // Only xjp uses this value: 0 + -5 gives it the same target, -5, that ujp takes straight from
    // q. Unlike a jump past the end, this exits with status 1.
    push_int(0);
    code({{op, 0, -5}});
    EXPECT_EXIT(as_process(st, [&] { run(st); }), ::testing::ExitedWithCode(1), "") << "op " << op;
  }
}

TEST_F(Control, ErrorCountdownEndsTheRunAtItsLastReport) {
  // Four reports use up 4 of the 5, so hlt is still reached and exits with the 7 on the stack. The
  // fifth report of the second program ends the run with status 1 before its hlt.
  st.settings.countdown = 5;
  push_int(7);
  code({{Op::ujc}, {Op::ujc}, {Op::ujc}, {Op::ujc}, {Op::hlt, kTypeInteger}});
  EXPECT_EXIT(as_process(st, [&] { run(st); }), ::testing::ExitedWithCode(7), "");
  // The first run counted down in a child process, so here the countdown is still 5 and the 7
  // still on the stack.
  code({{Op::ujc}, {Op::ujc}, {Op::ujc}, {Op::ujc}, {Op::ujc}, {Op::hlt, kTypeInteger}});
  EXPECT_EXIT(as_process(st, [&] { run(st); }), ::testing::ExitedWithCode(1), "");
}

TEST_F(Control, ReportShowsTheIndexOfTheFailingInstruction) {
  // Fills records 0 to 11 so that the run reaches the failing one at 12. The report must show 12,
  // not the next index, and the sp already stored, 2 + 1000 = 1002, which is above np 700.
  for (int a = 0; a < 12; ++a) m.code[a] = Instruction{Op::nop, 0, 0};
  m.sp = 4;
  m.mp = 2;
  m.ep = 9;
  m.np = 700;
  code({{Op::ent, 0, 1000}}, 12);
  EXPECT_EQ(exec_placed(),
            "\nSP store overflow.\npc = 12     sp = 1002  mp = 2      np = 700    ep = 9      "
            "p = 0     q = 1000 \n");
}

TEST_F(Control, ArgumentKindsListHoldsSixtyFour) {
  for (int i = 0; i < 64; ++i) m.code[i] = Instruction{Op::arg, static_cast<uint8_t>(i + 1), 0};
  code({{Op::arg, 99}, {Op::ldc, kTypeInteger, 5}}, 64);
  std::string out = exec_placed();
  // kinds_top is the index of the last entry, so 63 means 64 are held. The 65th, 99, is reported
  // and dropped without overwriting an earlier one.
  EXPECT_EQ(m.kinds_top, 63);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(m.kinds[i], i + 1);
  EXPECT_EQ(out.substr(0, out.find('\n', 1) + 1), "\nExternal argument list overflow.\n");
  EXPECT_EQ(m.sp, 0);  // went on
}

TEST_F(Control, StandardFunctionVariantOneCopiesTheTopIntoTheResultCell) {
  m.mp = 3;
  m.sp = 9;
  push_real(4.0);
  exec({{Op::csp, 1, 18}});  // sqt
  // Cell 3 is the result cell because mp is 3. Comparing all 64 bits shows an exact copy, with the
  // value still on top of the stack.
  EXPECT_EQ(load64(m, cell_address(3)), load64(m, cell_address(m.sp)));
}

TEST_F(Control, SourceLineMarksDoNothingWithDebuggingOff) {
  std::string out = exec({{Op::rem, ' ', 1234}, {Op::rem, ' ', -1}});
  EXPECT_EQ(out, "");
  EXPECT_EQ(m.sp, -1);
  EXPECT_EQ(m.pc, 2001);
}

}  // namespace
}  // namespace zuvu::testing_vm
