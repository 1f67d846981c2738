// zuvu-pc: compiles a Pascal program into a p-code file for zuvu.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compiler/compile.h"
#include "compiler/version.h"

namespace {

// Turns one Pascal source into a p-code file. main reads the options, has compile_file produce the
// whole p-code in memory, and only then chooses where it goes: standard output, straight into an
// existing target that is not a regular file, or a temporary file renamed over the target. A
// failed compilation therefore leaves an earlier output untouched. The exit status is 0 on success
// and 1 on any error.
void usage(FILE* to) {
  std::fprintf(to,
               "usage: zuvu-pc [-o FILE | -o -] PROG.pas\n"
               "Compiles a Pascal program into a p-code file for zuvu (PROG.pcd beside the\n"
               "source unless -o names another; -o - writes to standard output).\n"
               "  -o FILE     write the p-code to FILE\n"
               "  --relative  record the source only by the name given, not by its absolute\n"
               "              path (for p-code that is shipped to other machines)\n"
               "  --undefined also mark where variables lose their values, for zuvu /u\n"
               "  --help      show this text\n"
               "  --version   show the compiler's version\n"
               "To see the generated code with its source lines: zuvu-list PROG.pcd\n");
}

}  // namespace

int main(int argc, char** argv) {
  const char* input = nullptr;
  std::string output;
  bool have_output = false;
  bool relative = false;
  zuvu::pc::CompileOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("zuvu-pc %s\n", zuvu::pc::kCompilerVersion);
      return 0;
    }
    if (a == "--relative") {
      relative = true;
      continue;
    }
    if (a == "--undefined") {
      options.undefined_marks = true;
      continue;
    }
    if (a == "-o") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zuvu-pc: -o needs a file name\n");
        return 1;
      }
      output = argv[++i];
      have_output = true;
      continue;
    }
    // The options above must be tested before this catch-all. A lone "-" is too short to match and
    // is taken as the source name.
    if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "zuvu-pc: unknown option %s\n", a.c_str());
      usage(stderr);
      return 1;
    }
    if (input) {
      std::fprintf(stderr, "zuvu-pc: one source file at a time\n");
      return 1;
    }
    input = argv[i];
  }
  if (!input) {
    usage(stderr);
    return 1;
  }
  zuvu::pc::CompileResult r = zuvu::pc::compile_file(input, relative, options);
  // Messages are printed whether or not the compilation succeeded, and on standard error so that
  // they never mix with p-code sent to standard output.
  std::fputs(r.messages.c_str(), stderr);
  if (!r.ok) return 1;
  if (!have_output) {
    output = input;
    size_t dot = output.rfind('.');
    size_t slash = output.rfind('/');
    // Only a dot after the last slash starts an extension: src/prog.pas becomes src/prog.pcd,
    // while dir.d/prog keeps its directory and becomes dir.d/prog.pcd.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      output.erase(dot);
    }
    output += ".pcd";
  }
  if (output == "-") {
    std::fwrite(r.pcode.data(), 1, r.pcode.size(), stdout);
    // Buffered output may fail only when flushed, so success is decided after the flush; ferror
    // also catches an earlier failed write.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "zuvu-pc: error: cannot write to standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  // "zuvu-pc prog.pcd" would otherwise put the p-code in place of the source.
  struct stat in_st, out_st;
  // Device and inode together identify a file, so another spelling of the path or a link to the
  // source is caught too. A target that does not exist yet fails stat and passes.
  if (stat(input, &in_st) == 0 && stat(output.c_str(), &out_st) == 0 &&
      in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino) {
    std::fprintf(stderr,
                 "%s: error: the p-code file would replace the source; name another with -o\n",
                 output.c_str());
    return 1;
  }
  // Takes over f and closes it even after a short write. A null f counts as failure, and so does a
  // failed fclose, which is where the last buffered bytes are written.
  auto write_all = [&](FILE* f) {
    bool ok = f && std::fwrite(r.pcode.data(), 1, r.pcode.size(), f) == r.pcode.size();
    return (f && std::fclose(f) == 0) && ok;
  };
  // A device, a pipe or a link (-o /dev/null, -o /dev/stdout) is written as it stands: replacing
  // it by a regular file would change what the name is.
  struct stat target;
  // lstat looks at the link itself, where stat would report the regular file behind it and let the
  // rename replace the link.
  if (lstat(output.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
    if (!write_all(std::fopen(output.c_str(), "wb"))) {
      std::fprintf(stderr, "%s: error: cannot write: %s\n", output.c_str(), std::strerror(errno));
      return 1;
    }
    return 0;
  }
  // A temporary file beside the target, renamed over it only when complete.
  std::string tmp = output + ".tmpXXXXXX";
  // mkstemp overwrites the six X characters in place, so from here on tmp holds the real name.
  // Being in the target's directory lets rename work without crossing file systems.
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    std::fprintf(stderr, "%s: error: cannot write: %s\n", output.c_str(), std::strerror(errno));
    return 1;
  }
  // The mask can only be read by setting it, hence the second call to put it back. A mask of 022
  // gives the file mode 0644.
  mode_t mask = umask(0);  // mkstemp makes the file private; give it the usual rights
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  // The rename is reached only after a complete write and close, so the target holds either its
  // old contents or all of the new.
  if (!write_all(fdopen(fd, "wb")) || std::rename(tmp.c_str(), output.c_str()) != 0) {
    // Printed before the temporary file is removed, since remove could change errno.
    std::fprintf(stderr, "%s: error: cannot write: %s\n", output.c_str(), std::strerror(errno));
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
