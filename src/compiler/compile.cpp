/*
 * Takes Pascal source through to p-code text: the file is read whole, the path to record is
 * settled, and the text is tokenized, parsed and written. One Diagnostics object gathers the
 * messages of these stages, and the writer runs only if none before it reported an error. A file
 * that cannot be read, or a path that cannot be recorded, returns early with ok still false and a
 * message.
 */
#include "compiler/compile.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler/diagnostics.h"
#include "compiler/lexer.h"
#include "compiler/parser.h"
#include "compiler/source.h"
#include "compiler/writer.h"

namespace zuvu::pc {

CompileResult compile_text(const std::string& name, const std::string& absolute, std::string text,
                           const CompileOptions& options) {
  Source source;
  source.name = name;
  source.text = std::move(text);
  source.index_lines();
  Diagnostics diags(source);
  CompileResult result;
  std::vector<Token> tokens = tokenize(source, diags);
  Program program;
  program.undefined_marks = options.undefined_marks;
  if (tokens.size() <= kMaxTokens) parse_program(source, tokens, diags, program);
  std::string out;
  if (!diags.errors()) out = write_pcode(source, absolute, program, diags);
  result.messages = diags.format();
  // The writer can report errors too, so ok is settled after it; a failed compilation returns its
  // messages and an empty pcode.
  result.ok = diags.errors() == 0;
  if (result.ok) result.pcode = std::move(out);
  return result;
}

namespace {

constexpr long kMaxSource = 64L * 1024 * 1024;  // bounds the compiler's memory

bool read_file(const char* path, std::string& text, std::string& why) {
  struct stat st;
  if (stat(path, &st) != 0) {
    why = std::strerror(errno);
    return false;
  }
  // On POSIX systems a directory can open for reading and fail only at the first read, so it is
  // refused here with a clearer reason.
  if (S_ISDIR(st.st_mode)) {
    why = "is a directory";
    return false;
  }
  FILE* f = std::fopen(path, "rbe");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    // Counts the bytes read instead of st_size, so a pipe or a growing file is bounded too.
    if (static_cast<long>(text.size()) > kMaxSource) {
      std::fclose(f);
      why = "is larger than 64 MiB";
      return false;
    }
  }
  // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
  // before fclose.
  bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) {
    why = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace

CompileResult compile_file(const char* path, bool relative, const CompileOptions& options) {
  CompileResult r;
  std::string text, why;
  if (!read_file(path, text, why)) {
    r.messages = std::string(path) + ": error: " + why + "\n";
    return r;
  }
  char abs[PATH_MAX];
  // When realpath fails, the path is recorded as it was given.
  std::string absolute = relative ? "" : realpath(path, abs) ? abs : path;
  // The symbol lines record the names to the end of the line: a line end in one would break
  // the p-code file.
  if (std::strpbrk(path, "\r\n") || absolute.find_first_of("\r\n") != std::string::npos) {
    std::string shown = path;
    for (char& c : shown) {
      if (c == '\r' || c == '\n') c = '?';
    }
    r.messages = shown + ": error: " +
                 (std::strpbrk(path, "\r\n")
                      ? "a file name with a line end cannot be recorded in the p-code"
                      : "its absolute path has a line end, which the p-code cannot record "
                        "(--relative leaves the path out)") +
                 "\n";
    return r;
  }
  return compile_text(path, absolute, std::move(text), options);
}

}  // namespace zuvu::pc
