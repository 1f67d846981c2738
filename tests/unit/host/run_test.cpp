// A host runs program after program in one process, each on a fresh state.
#include "host/run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "loader/loader.h"
#include "runtime/state.h"

namespace zuvu {
namespace {

// Loads the p-code text into the freshly reset state and runs it; the status of the run.
int run_text(State& st, const std::string& pcode) {
  std::FILE* file = std::tmpfile();
  std::fputs(pcode.c_str(), file);
  static char name[] = "prog.pcd";
  static char* argv[] = {name, nullptr};
  st.reset();
  st.settings.debugging = false;
  st.settings.pcode = file;
  st.settings.argc = 1;
  st.settings.argv = argv;
  int status;
  try {
    load(st.machine, file, st.settings);
    status = run_program(st);
  } catch (const Stopped& stop) {
    status = end_run(st, stop);
  }
  std::fclose(file);
  return status;
}

TEST(Host, RunsProgramsOneAfterTheOtherWithFreshState) {
  State st;
  ::testing::internal::CaptureStdout();
  // The first leaves 42 in cell 10 and halts with 3; the second halts with what cell 10
  // holds, which a fresh state has zeroed; the third ends by a run-time error, the fourth
  // falls off the end of its code.
  int first = run_text(st, "q\n ldci 42\n sroi 10\n ldci 3\n hlti\nq\n");
  int second = run_text(st, "q\n ldoi 10\n hlti\nq\n");
  int third = run_text(st, "q\n ujc\nq\n");
  int fourth = run_text(st, "q\n ujp l1\nl1=2001\nq\n");
  int fifth = run_text(st, "q\n ldci 9\n hlti\nq\n");
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 1);
  EXPECT_EQ(fourth, 0);
  EXPECT_EQ(fifth, 9);  // a countdown exhausted by the third run is as new again
  EXPECT_NE(out.find("Incorrect index in case statement."), std::string::npos) << out;
}

TEST(Host, LoadErrorStopsThatRunOnly) {
  State st;
  ::testing::internal::CaptureStdout();
  int bad = run_text(st, "q\nl1\nl1\nq\n");  // a label defined twice
  int good = run_text(st, "q\n ldci 4\n hlti\nq\n");
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(good, 4);
  EXPECT_NE(out.find("FATAL ERROR."), std::string::npos) << out;
}

}  // namespace
}  // namespace zuvu
