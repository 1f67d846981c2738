#include "driver/driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/debugger.h"
#include "driver/run.h"
#include "driver/version.h"
#include "interp/exec.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "machine/text.h"
#include "process/options.h"
#include "process/settings.h"
#include "process/stop.h"
#include "runtime/files.h"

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

void apply_option(Settings& s, const char* arg) {
  switch (arg[1]) {
    case 't': s.trace = true; break;
    case 'd': s.debugging = arg[2] != '-'; break;
    case 'f': s.countdown = arg[2] == '-' ? 1 : 5; break;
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

int start(int argc, char** argv) {
  hold_closed_standard_descriptors();
  // Output into a pipe whose reader has gone ends the run quietly, as it ends any Unix filter,
  // also when the parent left the signal ignored: a program that writes without end would
  // otherwise run on with every write failing.
  std::signal(SIGPIPE, SIG_DFL);
  Settings& s = settings();
  Machine& m = machine();
  m.reset();
  s.argc = argc;
  s.argv = argv;

  std::printf("\n");
  std::printf("%s", "Zuvu");
  std::printf("%s", kTitle);
  std::printf("%s", ", ");
  std::printf("%s", kBuildDate);
  std::printf("%s", kNotice);

  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (is_option(arg)) {
      apply_option(s, arg);
    } else if (contains_ci(".pcd", arg)) {
      if (s.pcode != nullptr) std::fclose(s.pcode);
      s.pcode = std::fopen(arg, "re");  // not inherited by child programs
      if (s.pcode == nullptr) unopenable_pcode_file(arg, errno);
      s.pcode_arg = i;
    }
  }

  if (argc < 2 || s.pcode == nullptr) {
    for (const char* piece : kUsage) std::printf("%s", piece);
    stop_process(1);
  }

  // The debugger seeks in the p-code file and rereads lines; a fixed buffer bounds that cost.
  static char stream_buffer[4096];
  if (s.debugging) std::setvbuf(s.pcode, stream_buffer, _IOFBF, sizeof stream_buffer);

  std::printf("Working");
  load(m, s.pcode, argv[s.pcode_arg]);

  if (s.debugging) {
    std::rewind(s.pcode);
    open_debugger(argv[s.pcode_arg], false);
  }

  m.start_registers();
  define_standard_files(m);
  std::printf("\n\n");
  run(m);
  return 0;
}

}  // namespace

int zuvu_main(int argc, char** argv) {
  // A run that falls off the end of the code ends as a halt does.
  Stopped end{0};
  try {
    end.status = start(argc, argv);
  } catch (const Stopped& stop) {
    end = stop;
  }
  return end_run(end);
}

}  // namespace zuvu
