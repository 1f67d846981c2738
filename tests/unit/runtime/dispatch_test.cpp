// The dispatcher: refused numbers, procedure parameters, stack changes, real functions and the
// command-line texts.
#include <cmath>

#include "as_process.h"
#include "runtime_fixture.h"

namespace zuvu {
namespace {

using Dispatch = RuntimeTest;

// The numbers include gaps inside the table, values beyond it and a negative one. A refused call
// must neither pop nor overwrite anything.
TEST_F(Dispatch, RefusedNumbersReportAndLeaveTheStack) {
  for (int number : {23, 26, 30, 31, 60, 255, 32767, -1}) {
    SCOPED_TRACE(number);
    // Pushed anew in each round, so the stack grows by one cell per number; sp is therefore read
    // after the push.
    push_int(7);
    int sp = m.sp;
    std::string out = printed(number);
    char from[80];
    std::snprintf(from, sizeof from, "\nFrom P-Code line 51 with index %d: ", number);
    // The expected dump is made after the call, from the sp saved before it, so it matches only if
    // the stack shown is unchanged.
    EXPECT_EQ(out, std::string(from) + "\nErroneous index in call on iosystem.\n" + dump(sp));
    EXPECT_EQ(m.sp, sp);
    EXPECT_EQ(W(m, sp, 0), 7);
  }
}

// With the countdown at 1 the first error ends the process with status 1. Each call runs in a
// child process, so the second one still starts with the countdown at 1.
TEST_F(Dispatch, WrlAndRdlStopTheRunAtCountdownOne) {
  st.settings.countdown = 1;
  EXPECT_EXIT(as_process(st, [&] { csp(30); }), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(as_process(st, [&] { csp(31); }), ::testing::ExitedWithCode(1), "");
}

// The second argument of printed marks the procedure as one passed as a parameter; for a real
// function this must print nothing.
TEST_F(Dispatch, RealFunctionPassedAsParameterIsAccepted) {
  push_real(0.0);
  EXPECT_EQ(printed(14, 1), "");
  EXPECT_EQ(load_real(m, cell_address(m.sp)), 0.0);
}

TEST_F(Dispatch, OtherProcedurePassedAsParameterIsReportedThenCarriedOut) {
  push_int(42);          // value
  push_int(4);           // width
  push_key(kOutputKey);  // file
  int sp = m.sp;
  std::string out = printed(8, 1);
  // The report comes first, with the stack as it was before the call, and then the call's own
  // output: 42 padded to width 4.
  EXPECT_EQ(out, "\nFrom P-Code line 51 with index 8: \nUnknown function passed as parameter.\n" +
                     dump(sp) + "  42");
  EXPECT_EQ(m.sp, sp - 3);
}

TEST_F(Dispatch, ReportInsideAProcedureShowsSpAsCspFoundIt) {
  push_key(kInputKey);
  int sp = m.sp;
  std::string out = printed(5);
  // The dump still counts the file key, although the call ends with sp one lower.
  EXPECT_EQ(out, "\nWRITELN on stdin file.\n" + dump(sp));
  EXPECT_EQ(m.sp, sp - 1);
}

// The change is measured from after the operands are pushed, so -1 means the key was consumed and
// 0 that the depth stays the same. Only sp is compared, not what the cell then holds.
TEST_F(Dispatch, StackChangesOfTheTable) {
  struct Case {
    int number, operands, change;
  };
  // Operands that do nothing harmful: a key that is not in the table.
  for (Case c : {Case{29, 1, 0}, Case{36, 1, -1}, Case{37, 1, -1}, Case{39, 1, 0}, Case{38, 1, 0},
                 Case{22, 1, 0}, Case{7, 1, 0}, Case{21, 1, -1}}) {
    SCOPED_TRACE(c.number);
    for (int i = 0; i < c.operands; ++i) push_key(800);
    int sp = m.sp;
    csp(c.number);
    EXPECT_EQ(m.sp, sp + c.change);
  }
}

TEST_F(Dispatch, RealFunctions) {
  struct Case {
    int number;
    double in, out;
  };
  // The pairs identify the functions: 14 is sine, 15 cosine, 16 the exponential, 17 the natural
  // logarithm, 18 the square root and 19 the arctangent.
  for (Case c : {Case{14, M_PI / 2, 1.0}, Case{15, 0.0, 1.0}, Case{16, 1.0, M_E},
                 Case{17, M_E, 1.0}, Case{18, 2.25, 1.5}, Case{19, 1.0, M_PI / 4}}) {
    SCOPED_TRACE(c.number);
    push_real(c.in);
    int sp = m.sp;
    csp(c.number);
    // The result replaces its argument in the same cell, so the depth does not change.
    EXPECT_EQ(m.sp, sp);
    EXPECT_DOUBLE_EQ(load_real(m, cell_address(sp)), c.out);
  }
}

TEST_F(Dispatch, MathDomainAndRangeErrorsGiveTheIeeeResultSilently) {
  push_real(-1.0);
  EXPECT_EQ(printed(17), "");
  // NaN compares unequal even to itself, so it takes isnan rather than EXPECT_EQ.
  EXPECT_TRUE(std::isnan(load_real(m, cell_address(m.sp))));
  push_real(-4.0);
  EXPECT_EQ(printed(18), "");
  EXPECT_TRUE(std::isnan(load_real(m, cell_address(m.sp))));
  // e to the power 1000 is far beyond the largest double, about 1.8e308, so the result is
  // infinity.
  push_real(1000.0);
  EXPECT_EQ(printed(16), "");
  EXPECT_TRUE(std::isinf(load_real(m, cell_address(m.sp))));
  push_real(0.0);
  csp(17);
  EXPECT_EQ(load_real(m, cell_address(m.sp)), -INFINITY);
}

TEST_F(Dispatch, ArgumentCountCountsEverythingAfterTheProgramName) {
  set_arguments({"zuvu", "prog.pcd"}, 1);
  int sp = m.sp;
  // Plants a value in the second word of the cell the call is about to push, to show that only the
  // first word is written.
  set_W(m, sp + 1, 1, 99);
  csp(32);
  EXPECT_EQ(m.sp, sp + 1);
  EXPECT_EQ(W(m, m.sp, 0), 1);
  EXPECT_EQ(W(m, m.sp, 1), 99);  // the rest of the cell keeps what it held
  set_arguments({"zuvu", "/d-", "prog.pcd", "data.txt"}, 2);
  csp(32);
  // Four arguments less the first make 3: the option and the program file count as well as the
  // data file.
  EXPECT_EQ(W(m, m.sp, 0), 3);
}

// The call replaces an index by the store address of that argument's text; index 0 is the
// program's own name.
TEST_F(Dispatch, ArgumentTextsAreReachableThroughTheirStoreAddresses) {
  set_arguments({"zuvu", "/d-", "prog.pcd", "some/data.txt"}, 2);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    push_int(i);
    csp(33);
    std::string text;
    ASSERT_TRUE(memory_text(m, address_in_cell(m, m.sp), 100, text));
    EXPECT_EQ(text, args_[i]);
    EXPECT_GE(address_in_cell(m, m.sp), kArgumentTexts);
  }
  // 4 is the first index past the four arguments. Out-of-range indexes, negative ones included,
  // share one empty text instead of being reported.
  for (int i : {4, 5, -1, -32768}) {
    SCOPED_TRACE(i);
    push_int(i);
    csp(33);
    EXPECT_EQ(address_in_cell(m, m.sp), kEmptyText);
    EXPECT_EQ(m.mem[kEmptyText], 0);
  }
}

TEST_F(Dispatch, ConsoleHookOnlyForStandardFilesWhileDebugging) {
  // The console layer's placeholder records nothing; this only proves the hooked calls run
  // through with debugging on and the stack moves as without it.
  st.settings.debugging = true;
  push_int(1);
  // A width of 0 adds no padding, so the output is just the digit.
  push_int(0);
  push_key(kOutputKey);
  int sp = m.sp;
  std::string out = printed(8);
  EXPECT_EQ(out, "1");
  EXPECT_EQ(m.sp, sp - 3);
}

}  // namespace
}  // namespace zuvu
