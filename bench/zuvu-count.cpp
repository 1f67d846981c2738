// Benchmark helper, not part of the interpreter: runs a p-code file with debugging off and reports
// how many instructions it executed, or times its load.
//   zuvu-count PROG.pcd          the program's output on stdout, "instructions N" on stderr
//   zuvu-count -l N PROG.pcd     loads the file N times, "load-ns T" (mean per load) on stderr
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "driver/run.h"
#include "interp/exec.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "machine/opcodes.h"
#include "process/settings.h"
#include "runtime/files.h"

namespace {

long now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000L + t.tv_nsec;
}

int usage() {
  std::fprintf(stderr, "usage: zuvu-count [-l N] PROG.pcd\n");
  return 2;
}

int count_main(int argc, char** argv) {
  using namespace zuvu;
  long loads = 0;
  int arg = 1;
  if (arg + 1 < argc && std::strcmp(argv[arg], "-l") == 0) {
    loads = std::atol(argv[arg + 1]);
    arg += 2;
  }
  if (arg + 1 != argc || loads < 0) return usage();

  Settings& s = settings();
  s.reset();
  s.debugging = false;
  s.argc = argc;
  s.argv = argv;
  s.pcode = std::fopen(argv[arg], "r");
  if (s.pcode == nullptr) {
    std::fprintf(stderr, "zuvu-count: cannot open %s\n", argv[arg]);
    return 2;
  }
  s.pcode_arg = arg;
  Machine& m = machine();

  if (loads > 0) {
    // The loader's progress dots go to stdout; keep them out of the way of the figure.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 2;
    long total = 0;
    for (long i = 0; i < loads; ++i) {
      m.reset();
      long start = now_ns();
      load(m, s.pcode);
      total += now_ns() - start;
    }
    std::fprintf(stderr, "load-ns %ld\n", total / loads);
    return 0;
  }

  m.reset();
  load(m, s.pcode);
  std::printf("\n");
  // A halt ends the process, which would lose the count; as a jump past the code it ends the
  // loop instead, and still counts as one instruction.
  for (Instruction& ins : m.code) {
    if (ins.op == kOp_hlt_58) ins = Instruction{kOp_ujp_23, 0, kCodeRecords};
  }
  m.start_registers();
  define_standard_files(m);
  long count = run_counted(m, LONG_MAX);
  close_all_files();
  std::fflush(stdout);
  std::fprintf(stderr, "instructions %ld\n", count);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return count_main(argc, argv);
  } catch (const zuvu::Stopped& stop) {
    zuvu::end_run(stop);
    std::fprintf(stderr, "zuvu-count: the program stopped with status %d before its halt\n",
                 stop.status);
    return 2;
  }
}
