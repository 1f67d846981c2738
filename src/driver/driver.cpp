#include "driver/driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/debugger.h"
#include "driver/compiled_source.h"
#include "driver/version.h"
#include "host/recording.h"
#include "host/run.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "machine/text.h"
#include "process/options.h"
#include "process/settings.h"
#include "process/signals.h"
#include "process/stop.h"
#include "runtime/files.h"
#include "runtime/state.h"

namespace zuvu {

namespace {

constexpr const char* kUsage[] = {
    "\n\nThe correct calling sequence is:\n\n",
    " interpreter [/d-] [/f-] [path0] prog.pcd [path1][pr1] ... [pathn][prn]",
    "\n\nwith\n",
    " (1) the `/d' option for step-by-step source-level debugging,\n",
    " (2) the `/f' option for halting the interpreter at the first\n",
    "     run-time error.\n",
    " (3) executable p-code stored in the file a_program.pcd, and\n",
    "     n [optional] external files pr1 through prn.\n\n",
    "Files pr1 through prn may have path prefixes appropriate to your operating\n",
    "system.   The pr1 through prn names are declared in the Pascal \"Program\"\n",
    "statement, and any information about the directories in which the files\n",
    "located is included on the command line.  The standard Pascal Input and\n",
    "Output files behave exactly like the C stdin and stdout files.\n",
};

constexpr const char* kHelp =
    "Usage: zuvu [/d-] [/f] [/u] [/r] [/t] [/q] prog.pcd [file ...]\n"
    "       zuvu [/d-] [/f] [/u] [/r] [/t] [/q] prog.pas [file ...]\n"
    "       zuvu --help | --version\n"
    "\n"
    "Runs a Pascal program compiled to p-code, by default step by step in the source-level\n"
    "debugger on this terminal (s steps, h shows the keys). A Pascal source (prog.pas, with\n"
    "no .pcd argument) is compiled first, in memory, as zuvu-pc would: its errors are shown\n"
    "and end the call with status 1; otherwise it runs as its p-code file would.\n"
    "\n"
    "Options, a small letter after '/' or '-' (other letters are ignored):\n"
    "  /d    debug on this terminal (the default)\n"
    "  /d-   run without the debugger\n"
    "  /f    survive four run-time errors and stop at the fifth\n"
    "  /f-   stop at the first run-time error (the default)\n"
    "  /u    check for undefined values (the default when debugging a program with symbols)\n"
    "  /u-   do not check for undefined values\n"
    "  /r    record a debugged run, so that the debugger can step backwards\n"
    "  /r-   do not record (the default)\n"
    "  /t    also print the location tag of a fatal load error\n"
    "  /q    quiet: no banner and no \"Working...\" line\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "The p-code file is the argument that contains \".pcd\" (any letter case). Input and\n"
    "Output are standard input and output; every other Pascal file is bound to the last\n"
    "argument that contains its name, or opened under its own name in the current folder.\n"
    "\n"
    "Exit status: the program's halt value, 0 at its end; 1 for a usage, load, file or\n"
    "run-time error; 3 after \"Divide error\"; 5 when the user leaves the debugger.\n"
    "\n"
    "More in zuvu(1) and README.md.\n";

// --help, -h and --version answer at once, before the banner; -1 when none is given.
int answer_help_or_version(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zuvu %s (%s)\n", kVersion, kBuildDate);
      return 0;
    }
  }
  return -1;
}

// The banner comes before the options are read, so quiet is looked for first.
bool quiet_asked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (is_option(argv[i]) && argv[i][1] == 'q') return true;
  }
  return false;
}

void apply_option(Settings& s, const char* arg) {
  switch (arg[1]) {
    case 't': s.trace = true; break;
    case 'q': s.quiet = true; break;
    case 'd': s.debugging = arg[2] != '-'; break;
    case 'f': s.countdown = arg[2] == '-' ? 1 : 5; break;
    case 'u': s.check_undefined = arg[2] == '-' ? 0 : 1; break;
    case 'r': s.record = arg[2] != '-'; break;
    default: break;  // unknown letters, capitals included, are ignored
  }
}

// A standard descriptor that the caller left closed would go to the next file opened: the
// machine memory's descriptor could become standard output, and the program's output would be
// written into the store. Each closed one is held by /dev/null: standard input then reads as
// empty, and standard output and error, opened for reading only, fail every write as a closed
// descriptor does.
void hold_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int held = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

constexpr int kRun = -1;

// The state whose Pascal streams a stop signal saves: zuvu runs one program per process.
State* signalled_state = nullptr;

// Everything before the run: options, banner, the load, the debugger's screen. kRun when the
// program is to run, otherwise the status to end with (--help, --version).
int start(State& st, int argc, char** argv) {
  hold_closed_standard_descriptors();
  // Output into a pipe whose reader has gone ends the run quietly, as it ends any Unix filter,
  // also when the parent left the signal ignored: a program that writes without end would
  // otherwise run on with every write failing. That signal, and an interrupt, terminate or
  // hang-up, first save what the program wrote to its files.
  signalled_state = &st;
  set_signal_stream_closer([] { close_all_files(*signalled_state); });
  install_stop_signals();
  st.reset();
  Settings& s = st.settings;
  s.argc = argc;
  s.argv = argv;
  s.failure_lines = true;
  if (int status = answer_help_or_version(argc, argv); status >= 0) return status;
  s.quiet = quiet_asked(argc, argv);

  if (!s.quiet) {
    // fputs rather than printf: a run that formats nothing keeps printf's code unmapped.
    for (const char* piece : {"\n", "Zuvu", kTitle, ", ", kBuildDate, kNotice})
      std::fputs(piece, stdout);
  }

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (is_option(arg)) {
      apply_option(s, arg);
    } else if (contains_ci(".pcd", arg)) {
      if (s.pcode != nullptr) std::fclose(s.pcode);
      s.pcode = std::fopen(arg, "re");  // not inherited by child programs
      if (s.pcode == nullptr) unopenable_pcode_file(arg, errno, s.trace);
      s.pcode_arg = i;
    }
  }

  // zuvu prog.pas: the program is compiled first and runs as its p-code file would.
  if (int source = s.pcode == nullptr ? pascal_source_argument(argc, argv) : -1; source > 0) {
    // Checked by default under the debugger: a compiled source has symbols.
    s.pcode = compile_in_memory(argv[source],
                                s.check_undefined == 1 || (s.check_undefined < 0 && s.debugging));
    if (s.pcode == nullptr) stop_process(1);
    s.pcode_arg = source;
  }

  if (argc < 2 || s.pcode == nullptr) {
    for (const char* piece : kUsage) std::printf("%s", piece);
    stop_process(1);
  }

  // The debugger seeks in the p-code file and rereads lines; a fixed buffer bounds that cost.
  static char stream_buffer[4096];
  if (s.debugging) std::setvbuf(s.pcode, stream_buffer, _IOFBF, sizeof stream_buffer);

  if (!s.quiet) std::fputs("Working", stdout);
  load(st.machine, s.pcode, s, argv[s.pcode_arg]);

  if (s.debugging) {
    std::rewind(s.pcode);
    open_debugger(st, argv[s.pcode_arg]);
    if (s.debugging && s.record && has_symbols()) begin_recording(st);
  }
  return kRun;
}

}  // namespace

int zuvu_main(int argc, char** argv) {
  State st;
  try {
    if (int status = start(st, argc, argv); status != kRun) return end_run(st, Stopped{status});
  } catch (const Stopped& stop) {
    return end_run(st, stop);
  }
  if (!st.settings.quiet) std::fputs("\n\n", stdout);
  // A run that falls off the end of the code ends as a halt does.
  return run_program(st);
}

}  // namespace zuvu
