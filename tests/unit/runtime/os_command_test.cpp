// Shell commands from the program (sys) and the interactive prompt.
#include "runtime/os_command.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include "runtime_fixture.h"

namespace zuvu {
namespace {

using OsCommand = RuntimeTest;

int16_t sys(State& st, const char* command, std::string* out = nullptr) {
  Machine& m = st.machine;
  put_text_in_memory(m, cell_address(1700), command, 512);
  ++m.sp;
  set_W(m, m.sp, 0, 1700);
  set_W(m, m.sp, 1, 0);
  int sp = m.sp;
  StdoutCapture c;
  c.start();
  m.q = 24;
  m.p = 0;
  call_standard_procedure(st);
  std::string text = c.stop();
  if (out != nullptr) *out = text;
  EXPECT_EQ(m.sp, sp);
  return W(m, m.sp, 0);
}

TEST_F(OsCommand, SysRunsTheCommandAndReturnsItsStatus) {
  EXPECT_EQ(sys(st, "true"), 0);
  EXPECT_EQ(sys(st, "exit 3"), 3);
  EXPECT_EQ(sys(st, "no-such-command-zuvu 2>/dev/null"), 127);
  EXPECT_EQ(sys(st, "kill -TERM $$"), 128 + SIGTERM);
  std::string out;
  EXPECT_EQ(sys(st, "echo made > made.txt; echo hi", &out), 0);
  EXPECT_EQ(out, "hi\n");
  EXPECT_EQ(read_file("made.txt"), "made\n");
}

// A host that runs programs in-process gives the run a folder of its own instead of changing
// the process's: files, their deletion and renaming, and commands all happen there.
TEST_F(OsCommand, ARunFolderHoldsTheFilesAndCommandsOfTheRun) {
  mkdir("run", 0700);
  const std::string folder = path("run");
  st.settings.folder = folder.c_str();
  open(80, "made");
  EXPECT_TRUE(file_exists("run/made"));
  EXPECT_FALSE(file_exists("made"));
  put_text_in_memory(m, cell_address(1720), "moved", 100);
  push_int(1720);
  push_key(80);
  csp(34);
  EXPECT_TRUE(file_exists("run/moved"));
  EXPECT_EQ(sys(st, "test -f moved && pwd > here"), 0);
  EXPECT_EQ(read_file("run/here"), folder + "\n");
  open(88, "gone");
  EXPECT_TRUE(file_exists("run/gone"));
  close_file(st, 88);
  EXPECT_FALSE(file_exists("run/gone"));
  st.settings.folder = nullptr;
}

TEST_F(OsCommand, CommandsSeeWhatTheProgramWrote) {
  open(80, "written");
  push_int('w');
  push_int(1);
  push_key(80);
  csp(10);
  EXPECT_EQ(sys(st, "test \"$(cat written)\" = w"), 0);
}

TEST_F(OsCommand, ShellStatus) {
  EXPECT_EQ(shell_status(-1), -1);
  EXPECT_EQ(shell_status(0), 0);
  EXPECT_EQ(shell_status(5 << 8), 5);
}

struct PromptCase {
  const char* input;
  int status;
  int prompts;
};

TEST_F(OsCommand, PromptRunsLinesUntilAPartOfExit) {
  const PromptCase cases[] = {
      {"exit\n", 0, 1},
      {"ex\n", 0, 1},
      {"xit\n", 0, 1},
      {"t\n", 0, 1},
      {"exit 4\nexit\n", 4, 2},  // "exit now" is not a part of exit: the shell gets it
      {"EXIT 2>/dev/null\nit\n", 127, 2},
      {"\n\nfalse\n\nt\n", 1, 5},  // empty lines show the prompt again
      {"exit 6\n", 6, 2},          // the end of input leaves as exit does
      {"", 0, 1},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.input);
    set_input(c.input);
    StdoutCapture cap;
    cap.start();
    int16_t status = os_command(st, "");
    std::string out = cap.stop();
    EXPECT_EQ(status, c.status);
    std::string expected = "\nEnter one or more system commands at the prompt:\n\n";
    for (int i = 0; i < c.prompts; ++i) expected += "Type `exit' to return.\n?> ";
    EXPECT_EQ(out, expected);
  }
}

TEST_F(OsCommand, LongLinesAreTakenInPiecesOf80) {
  // 80 characters of a command, the 81st dropped, the rest the next line.
  std::string first = "true" + std::string(76, ' ');
  set_input(first + "Xexit 9\nt\n");
  StdoutCapture cap;
  cap.start();
  int16_t status = os_command(st, "");
  cap.stop();
  EXPECT_EQ(status, 9);
}

}  // namespace
}  // namespace zuvu
