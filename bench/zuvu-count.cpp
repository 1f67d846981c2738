// Benchmark helper, not part of the interpreter: runs a p-code file with debugging off and reports
// how many instructions it executed, times its load, or profiles the sequences it executes.
//   zuvu-count PROG.pcd          the program's output on stdout, "instructions N" on stderr
//   zuvu-count -l N PROG.pcd     loads the file N times, "load-ns T" (mean per load) on stderr
//   zuvu-count -s OUT ARGS...    runs a zuvu command line (options, PROG.pcd, file names) and
//                                appends its executed sequences to OUT (see below)
//   zuvu-count -b LINE PROG.pcd  runs with the debugger's engine on, to a break point on LINE,
//                                and ends there with status 0 (1 when it stopped elsewhere)
//   zuvu-count -rb LINE PROG.pcd the same, recording the run for stepping back on the way
//   zuvu-count -e ARGS...        runs a zuvu command line checking the stack extent: stops with
//                                status 3 and a line on stderr when sp passes the extent that
//                                the running frame declared (its ent 1)
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>

#include "engine/engine.h"
#include "host/recording.h"
#include "host/run.h"
#include "interp/exec.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "machine/opcodes.h"
#include "machine/text.h"
#include "process/options.h"
#include "process/settings.h"
#include "runtime/files.h"

namespace {

using namespace zuvu;

long now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000L + t.tv_nsec;
}

int usage() {
  std::fprintf(
      stderr,
      "usage: zuvu-count [-l N] PROG.pcd | zuvu-count -s OUT [OPTIONS] PROG.pcd [FILE...] |"
      " zuvu-count [-b | -rb] LINE PROG.pcd | zuvu-count -e [OPTIONS] PROG.pcd [FILE...]\n");
  return 2;
}

zuvu::State state;  // the one run of this tool

// The sequence profile: every run of 1 to 4 instructions at consecutive addresses, in the order
// executed, counted by their names. Source-line marks are left out of the sequences (they do
// nothing while debugging is off) but counted on their own, with how they were reached.
// OUT gets one line per sequence, "SEQ count name...", "REM fallthrough N jumped N total N" and
// "REMAFTER count name" for the instructions that marks follow without a jump.
struct Profile {
  static constexpr int kLongest = 4;
  uint16_t last[kLongest];  // op and type of the latest instructions, newest last
  int held = 0;
  int expected = -1;  // the address that continues the current run
  bool after_rem = false;
  long rem_fallthrough = 0, rem_jumped = 0;
  std::unordered_map<uint16_t, long> rem_after;  // fall-through marks by the instruction before
  std::unordered_map<uint64_t, long> counts[kLongest];  // by length - 1; items oldest lowest
  const char* out = nullptr;

  static uint16_t item(const Instruction& ins) {
    // The type in p decides the handler for these; for the rest p is a level or a count.
    switch (opcode_info(ins.op).operands) {
      case Operands::kTypedCompare:
      case Operands::kConstant:
      case Operands::kTypeOnly:
      case Operands::kLogic:
      case Operands::kMove:
      case Operands::kReturn: return static_cast<uint16_t>(ins.op | ins.p << 8);
      default: return static_cast<uint16_t>(ins.op | 0xff00);
    }
  }

  void step(int pc) {
    if (pc < 0 || pc >= kCodeRecords) {
      held = 0;
      expected = -1;
      return;
    }
    const Instruction& ins = state.machine.code[pc];
    bool continues = pc == expected;
    expected = pc + 1;
    if (ins.op == Op::rem) {
      (continues ? rem_fallthrough : rem_jumped)++;
      if (continues && held > 0 && !after_rem) ++rem_after[last[held - 1]];
      after_rem = true;
      if (!continues) held = 0;
      return;
    }
    after_rem = false;
    if (!continues) held = 0;
    if (held == kLongest) {
      std::memmove(last, last + 1, sizeof last - sizeof last[0]);
      --held;
    }
    last[held++] = item(ins);
    uint64_t key = 0;
    for (int k = 1; k <= held; ++k) {
      key = key << 16 | last[held - k];
      ++counts[k - 1][key];
    }
  }

  static std::string name(uint16_t it) {
    int op = it & 0xff, p = it >> 8;
    std::string n = opcode_info(op).name ? opcode_info(op).name : "op" + std::to_string(op);
    static const char kLetters[] =
        "mars"
        "bci"
        "?p?tf";
    if (p == 0xff) {
      // The plain member of a typed family is its integer form.
      if (opcode_info(op).family != 0) n += 'i';
    } else {
      n += p < 12 ? kLetters[p] : '?';
    }
    return n;
  }

  void write() const {
    std::FILE* f = std::fopen(out, "a");
    if (f == nullptr) return;
    for (int length = 1; length <= kLongest; ++length) {
      for (const auto& [key, count] : counts[length - 1]) {
        std::fprintf(f, "SEQ %ld", count);
        for (int k = 0; k < length; ++k)
          std::fprintf(f, " %s", name(static_cast<uint16_t>(key >> (16 * k))).c_str());
        std::fprintf(f, "\n");
      }
    }
    std::fprintf(f, "REM fallthrough %ld jumped %ld total %ld\n", rem_fallthrough, rem_jumped,
                 rem_fallthrough + rem_jumped);
    for (const auto& [it, count] : rem_after)
      std::fprintf(f, "REMAFTER %ld %s\n", count, name(it).c_str());
    std::fclose(f);
  }
};

Profile profile;

void step(void*, int pc) {
  profile.step(pc);
}

// The stack-extent check: ent 1 sets ep to sp plus the deepest evaluation stack the frame
// declares, and nothing the frame runs may push past it. Only between a callee's ent 0 (its
// locals allocated) and its ent 1 does ep still hold the caller's extent.
constexpr int kExtentStatus = 3;

void check_extent(void*, int pc) {
  const Machine& m = state.machine;
  if (pc < 0 || pc >= kCodeRecords || m.sp <= m.ep) return;
  const Instruction& ins = m.code[pc];
  if (ins.op == Op::ent && ins.p == 1) return;
  std::fflush(stdout);
  std::fprintf(stderr, "zuvu-count: sp %d passes the frame's extent %d before %s at %d\n", m.sp,
               m.ep, opcode_info(ins.op).name ? opcode_info(ins.op).name : "?", pc);
  throw Stopped{kExtentStatus};
}

// Runs a zuvu command line (after "-s OUT") with its options, under the profile.
int run_profiled(int argc, char** argv, StepHook hook) {
  using namespace zuvu;
  state.reset();
  Settings& s = state.settings;
  s.argc = argc;
  s.argv = argv;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (is_option(arg)) {
      if (arg[1] == 'f') s.countdown = arg[2] == '-' ? 1 : 5;
    } else if (contains_ci(".pcd", arg)) {
      if (s.pcode != nullptr) std::fclose(s.pcode);
      s.pcode = std::fopen(arg, "r");
      s.pcode_arg = i;
    }
  }
  s.debugging = false;
  if (s.pcode == nullptr) return usage();
  Machine& m = state.machine;
  try {
    load(m, s.pcode, s);
    m.start_registers();
    define_standard_files(state);
    run_counted(state, LONG_MAX, hook, nullptr);
    close_all_files(state);
  } catch (const Stopped& stop) {
    if (stop.status == kExtentStatus && hook == check_extent) {
      close_all_files(state);
      return kExtentStatus;
    }
    end_run(state, stop);
  }
  if (hook == step) profile.write();
  return 0;
}

// The debugger's run to a break point without its screen: a front end that stops nowhere
// but at the break point, where the process ends.
struct BreakPointEnd final : FrontEnd {
  int stop_line = 0;
  bool only_some_marks_stop() override { return true; }
  Command stopped(StopReason, SourceLine at) override {
    std::fflush(stdout);
    std::exit(at.line == stop_line ? 0 : 1);
  }
};

int run_to_break_point(int line, const char* name, bool recorded) {
  state.reset();
  Settings& s = state.settings;
  s.debugging = true;
  s.quiet = true;
  s.pcode = std::fopen(name, "r");
  if (s.pcode == nullptr) return usage();
  static BreakPointEnd front_end;
  try {
    load(state.machine, s.pcode, s);
    state.engine.attach(&front_end, s.pcode);
    front_end.stop_line = line;
    state.engine.add_break_point(static_cast<int16_t>(line));
    state.engine.run_to_break_point = true;
    if (recorded) begin_recording(state);
    return run_program(state);
  } catch (const Stopped& stop) {
    return end_run(state, stop);
  }
}

int count_main(int argc, char** argv) {
  using namespace zuvu;
  long loads = 0;
  int arg = 1;
  if (arg + 2 < argc && std::strcmp(argv[arg], "-b") == 0)
    return run_to_break_point(std::atoi(argv[arg + 1]), argv[arg + 2], false);
  if (arg + 2 < argc && std::strcmp(argv[arg], "-rb") == 0)
    return run_to_break_point(std::atoi(argv[arg + 1]), argv[arg + 2], true);
  if (arg + 2 < argc && std::strcmp(argv[arg], "-s") == 0) {
    profile.out = argv[arg + 1];
    // The command line from "zuvu" on: argv[arg + 1] stands in for the program's name.
    return run_profiled(argc - arg - 1, argv + arg + 1, step);
  }
  if (arg + 1 < argc && std::strcmp(argv[arg], "-e") == 0)
    return run_profiled(argc - arg, argv + arg, check_extent);
  if (arg + 1 < argc && std::strcmp(argv[arg], "-l") == 0) {
    loads = std::atol(argv[arg + 1]);
    arg += 2;
  }
  if (arg + 1 != argc || loads < 0) return usage();

  state.reset();
  Settings& s = state.settings;
  s.debugging = false;
  s.argc = argc;
  s.argv = argv;
  s.pcode = std::fopen(argv[arg], "r");
  if (s.pcode == nullptr) {
    std::fprintf(stderr, "zuvu-count: cannot open %s\n", argv[arg]);
    return 2;
  }
  s.pcode_arg = arg;
  Machine& m = state.machine;

  if (loads > 0) {
    // The loader's progress dots go to stdout; keep them out of the way of the figure.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 2;
    long total = 0;
    for (long i = 0; i < loads; ++i) {
      m.reset();
      long start = now_ns();
      load(m, s.pcode, s);
      total += now_ns() - start;
    }
    std::fprintf(stderr, "load-ns %ld\n", total / loads);
    return 0;
  }

  m.reset();
  load(m, s.pcode, s);
  std::printf("\n");
  // A halt ends the process, which would lose the count; as a jump past the code it ends the
  // loop instead, and still counts as one instruction.
  for (Instruction& ins : m.code) {
    if (ins.op == Op::hlt) ins = Instruction{Op::ujp, 0, kCodeRecords};
  }
  m.start_registers();
  define_standard_files(state);
  long count = run_counted(state, LONG_MAX);
  close_all_files(state);
  std::fflush(stdout);
  std::fprintf(stderr, "instructions %ld\n", count);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return count_main(argc, argv);
  } catch (const zuvu::Stopped& stop) {
    zuvu::end_run(state, stop);
    std::fprintf(stderr, "zuvu-count: the program stopped with status %d before its halt\n",
                 stop.status);
    return 2;
  }
}
