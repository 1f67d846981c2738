// A fresh machine for interpreter tests: records at code address 0 onward, followed by a jump
// past the end so that run() returns, and helpers to build and read the stack.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "debugger/debugger.h"
#include "interp/exec.h"
#include "machine/machine.h"
#include "process/settings.h"
#include "runtime/state.h"

namespace zuvu::testing_vm {

struct Rec {
  int op;
  int p = 0;
  int q = 0;
};

class Vm : public ::testing::Test {
 protected:
  State st;
  Machine& m = st.machine;

  void SetUp() override {
    st.reset();
    m.start_registers();
    st.settings.reset();
    st.settings.debugging = false;
    st.settings.countdown = 1000;  // errors report and go on unless a test says otherwise
    debug_state().reset();
    st.engine.reset();
  }

  // Places the records from address `at`; returns the address after them.
  int place(std::initializer_list<Rec> recs, int at = 0) {
    for (const Rec& r : recs) {
      m.code[at++] = Instruction{static_cast<uint8_t>(r.op), static_cast<uint8_t>(r.p),
                                 static_cast<int16_t>(r.q)};
    }
    return at;
  }
  // Places the records from address `at` and a jump past the end after them.
  void code(std::initializer_list<Rec> recs, int at = 0) {
    m.code[place(recs, at)] = Instruction{23, 0, 2001};
  }
  // Runs what is already placed and returns what it printed on standard output. The count
  // bounds a test that would loop; run() itself is the same loop without the count.
  std::string exec_placed() {
    ::testing::internal::CaptureStdout();
    long ran = run_counted(st, kLimit);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_LT(ran, kLimit) << "the records did not reach the end";
    return out;
  }
  static constexpr long kLimit = 1000000;
  // Runs the records and returns what they printed on standard output.
  std::string exec(std::initializer_list<Rec> recs) {
    code(recs);
    return exec_placed();
  }

  void push_int(int v) { set_W(m, ++m.sp, 0, v); }
  void push_addr(int c, int o) {
    ++m.sp;
    set_W(m, m.sp, 0, c);
    set_W(m, m.sp, 1, o);
  }
  void push_real(double d) { store_real(m, cell_address(++m.sp), d); }
  void push_set(uint64_t s) { store64(m, cell_address(++m.sp), s); }
  void push_byte(int b) { set_B0(m, ++m.sp, b); }

  int top_int() { return W(m, m.sp, 0); }
  int top_w1() { return W(m, m.sp, 1); }
  int top_byte() { return B0(m, m.sp); }
  double top_real() { return load_real(m, cell_address(m.sp)); }
  uint64_t top_set() { return load64(m, cell_address(m.sp)); }
};

}  // namespace zuvu::testing_vm
