#include "runtime/file_modes.h"

#include "runtime/error_report.h"
#include "runtime/files.h"
#include "runtime/state.h"
#include "runtime/textio.h"

namespace zuvu {

namespace {

// ISO's end of a file being inspected: a text file's once the line end of its last line is
// taken (the machine's eof comes already with a last line's supplied line end).
bool at_end(State& st, const FileEntry& e) {
  if (e.kind() == kTypeBinary) return file_eof(st, e.key);
  return e.past_end || e.stream == nullptr || e.bad_input;
}

}  // namespace

void check_file_use(State& st, int use, uint16_t key) {
  const FileEntry* e = lookup_file(st, key);
  // A file not open is reported by the operation itself; Input and Output keep their modes.
  if (e == nullptr || key == kOutputKey) return;
  if (key == kInputKey) {
    // Input takes a character only when one is needed: a get or eoln after a look, or a
    // character just read (kReadDone), shows whether it was past the end.
    if (!e->past_end) return;
    if (use == static_cast<int>(FileUse::kEoln)) {
      runtime_error(st, "EOLN at the end of the file.");
    } else if (use != static_cast<int>(FileUse::kEof)) {
      runtime_error(st, "Read past the end of the file.");
    }
    return;
  }
  const bool inspecting = e->inspecting, generating = e->generating;
  switch (static_cast<FileUse>(use)) {
    case FileUse::kReadDone: break;
    case FileUse::kRead:
      if (!inspecting) {
        runtime_error(st, "File not in inspection mode.");
      } else if (at_end(st, *e)) {
        runtime_error(st, "Read past the end of the file.");
      }
      break;
    case FileUse::kWrite:
      if (!generating) runtime_error(st, "File not in generation mode.");
      break;
    case FileUse::kEof:
    case FileUse::kEoln:
      if (!inspecting && !generating) {
        runtime_error(st, "File neither reset nor rewritten.");
      } else if (use == static_cast<int>(FileUse::kEoln) && inspecting && at_end(st, *e)) {
        runtime_error(st, "EOLN at the end of the file.");
      }
      break;
  }
}

}  // namespace zuvu
