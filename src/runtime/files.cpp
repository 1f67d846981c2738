// The files table: seven slots probed from key mod 7 in steps of 3, so every slot is visited.
#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/glyphs.h"
#include "machine/text.h"
#include "process/options.h"
#include "process/report.h"
#include "process/settings.h"
#include "process/stop.h"
#include "runtime/error_report.h"
#include "runtime/state.h"

namespace zuvu {

namespace {

constexpr std::size_t kPathLimit = PATH_MAX;  // bytes of the longest path, its NUL included

int probe_slot(uint16_t key, int step) {
  return (key % kFileSlots + 3 * step) % kFileSlots;
}

// Arguments the binding never takes: options and the p-code file (every argument the driver
// opened as one), so that a Pascal file can neither append to nor delete the program.
bool excluded_from_binding(State& st, int i) {
  const Settings& s = st.settings;
  const char* arg = s.argv[i];
  return i == s.pcode_arg || is_option(arg) || contains_ci(".pcd", arg);
}

// For reading and appending, created when missing. A file the user may only read (mode 444, a
// read-only file system) is still read; writes to it then fail through the error indicator.
std::FILE* open_stream(const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "a+e");
  if (stream == nullptr && (errno == EACCES || errno == EROFS))
    stream = std::fopen(path.c_str(), "re");
  return stream;
}

// The run's private folder for scratch files, made at the first: under $TMPDIR (or /tmp), mode
// 0700, so that it holds no file of anyone else's and no name the program was given.
bool make_scratch_folder(FilesTable& t) {
  if (!t.scratch_folder.empty()) return true;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zuvu-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  t.scratch_folder = pattern;
  return true;
}

// Removes the scratch files still there and the private folder: only what the run made.
void remove_scratch(FilesTable& t) {
  for (const std::string& path : t.scratch_files) unlink(path.c_str());
  t.scratch_files.clear();
  if (!t.scratch_folder.empty()) rmdir(t.scratch_folder.c_str());
  t.scratch_folder.clear();
}

[[noreturn]] void unable_to_open(State& st, const std::string& name, int error) {
  const std::string shown = shown_as_on_screen(name);
  std::printf("\nUnable to open file %s. Fatal Error.\n", shown.c_str());
  if (st.settings.failure_lines) report_on_stderr(shown + ": " + std::strerror(error));
  stop_process(1);
}

// The file of a variable that is no program parameter: a file of its own in the private
// folder, named after the variable (the name binds to no argument and no file of the user's).
void open_scratch_file(State& st, uint16_t key, int kind, uint16_t pascal_name, int element_size) {
  FilesTable& t = st.files;
  std::string name, shown;
  memory_text(st.machine, pascal_name, 32, name);
  for (char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) shown += c;
  }
  if (shown.empty()) shown = "file";
  bool room = false;
  for (const FileEntry& e : t.entries) room = room || !e.has(kInUse);
  if (!room) {
    runtime_error(st,
                  "Files table overflow; too many files: at most 7 are open at once, Input "
                  "and Output among them.");
    return;
  }
  std::string path;
  std::FILE* stream = nullptr;
  int error = 0;
  if (make_scratch_folder(t)) {
    path = t.scratch_folder + "/" + shown + "." + std::to_string(t.scratch_files.size() + 1);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0 && (stream = fdopen(fd, "a+")) == nullptr) close(fd);
  }
  if (stream == nullptr) {
    error = errno;
    unable_to_open(st, path.empty() ? shown : path, error);
  }
  t.scratch_files.push_back(path);
  if (!define_file(st, key, pascal_name, -1, stream, kind, element_size)) {
    std::fclose(stream);
    return;
  }
  if (FileEntry* e = lookup_file(st, key)) {
    e->path = path;
    e->scratch = true;
  }
}

}  // namespace

bool open_absent_file(State& st, FileEntry& e, bool create) {
  std::string name;
  if (!external_name(st, e, name)) {
    errno = ENAMETOOLONG;
    return false;
  }
  const std::string path = in_run_folder(st, name);
  struct stat there;
  if (!create && stat(path.c_str(), &there) != 0) return false;
  std::FILE* stream = open_stream(path);
  if (stream == nullptr) return false;
  e.stream = stream;
  e.absent = false;
  return true;
}

void FilesTable::reset() {
  for (FileEntry& e : entries) e = FileEntry{};
  remove_scratch(*this);
  keep_missing = false;
  scratch_next = false;
  argument_text.clear();
  lost.clear();
}

bool memory_text(const Machine& m, uint16_t addr, std::size_t limit, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < limit; ++i) {
    char c = static_cast<char>(m.mem[static_cast<uint16_t>(addr + i)]);
    if (c == '\0') return true;
    out.push_back(c);
  }
  return false;
}

bool external_name(const State& st, const FileEntry& e, std::string& out) {
  const Machine& m = st.machine;
  const Settings& s = st.settings;
  if (!e.path.empty()) {
    out = e.path;
    return true;
  }
  if (e.name_arg >= 0 && e.name_arg < s.argc) {
    out = s.argv[e.name_arg];
    return out.size() < kPathLimit;
  }
  return memory_text(m, e.name, kPathLimit - 1, out);
}

uint16_t argument_text(State& st, int i) {
  const std::vector<uint16_t>& texts = st.files.argument_text;
  if (i < 0 || i >= static_cast<int>(texts.size())) return kEmptyText;
  return texts[i];
}

FileEntry* lookup_file(State& st, uint16_t key) {
  FilesTable& t = st.files;
  // A freed slot does not end the walk: a file entered past it must stay reachable.
  for (int step = 0; step < kFileSlots; ++step) {
    FileEntry& e = t.entries[probe_slot(key, step)];
    if (e.has(kInUse) && e.key == key) return &e;
  }
  return nullptr;
}

bool define_file(State& st, uint16_t key, uint16_t name, int name_arg, std::FILE* stream, int kind,
                 int element_size) {
  Machine& m = st.machine;
  FilesTable& t = st.files;
  FileEntry* slot = nullptr;
  for (int step = 0; step < kFileSlots; ++step) {
    FileEntry& e = t.entries[probe_slot(key, step)];
    if (e.has(kInUse)) {
      if (e.key == key) runtime_error(st, "Duplicate file definition");
    } else if (slot == nullptr) {
      slot = &e;
    }
  }
  if (slot == nullptr) {
    runtime_error(st, "Files table overflow; too many files.");
    return false;
  }
  *slot = FileEntry{};
  slot->key = key;
  slot->name = name;
  slot->name_arg = name_arg;
  slot->stream = stream;
  slot->element_size = static_cast<int16_t>(element_size);
  slot->flags = static_cast<uint8_t>(kInUse | kGenerationMode | (kind << 4));
  if (kind == kTypeText) store8(m, key, ' ');
  return true;
}

void define_standard_files(State& st) {
  Machine& m = st.machine;
  FilesTable& t = st.files;
  t.reset();
  store8(m, kEmptyText, 0);
  const Settings& s = st.settings;
  int addr = kArgumentTexts;
  for (int i = 0; i < s.argc; ++i) {
    int room = kMemoryBytes - addr;
    if (room < 2) {
      t.argument_text.push_back(kEmptyText);
      continue;
    }
    t.argument_text.push_back(static_cast<uint16_t>(addr));
    addr += put_text_in_memory(m, static_cast<uint16_t>(addr), s.argv[i], room);
  }
  define_file(st, kInputKey, kEmptyText, -1, stdin, kTypeText, 1);
  define_file(st, kOutputKey, kEmptyText, -1, stdout, kTypeText, 1);
}

void open_file(State& st, uint16_t key, int kind, int name_cell, int name_offset,
               int element_size) {
  const bool keep_missing = st.files.keep_missing;
  const bool scratch = st.files.scratch_next;
  st.files.keep_missing = false;
  st.files.scratch_next = false;
  Machine& m = st.machine;
  const Settings& s = st.settings;
  const uint16_t pascal_name = static_cast<uint16_t>(name_cell * 8 + name_offset);
  file_operation(st.engine);
  if (scratch) {
    // A file in an array, a record or the heap is opened by its first rewrite or reset: one
    // that is open already stays as it is. (Compiled code opens nothing else twice: a block's
    // end, a dispose and a goto out of blocks close their files.)
    if (lookup_file(st, key) != nullptr) return;
    open_scratch_file(st, key, kind, pascal_name, element_size);
    return;
  }
  std::string name;
  int name_arg = -1;
  std::FILE* stream = nullptr;
  int error = ENAMETOOLONG;  // a name without its end within the limit
  if (memory_text(m, pascal_name, kPathLimit - 1, name)) {
    // Last to first: once an argument is the candidate, earlier ones must contain all of it.
    for (int i = s.argc - 1; i >= 1; --i) {
      if (excluded_from_binding(st, i) || !contains_ci(name.c_str(), s.argv[i])) continue;
      name = s.argv[i];
      name_arg = i;
    }
    // Close-on-exec: a child program started for an external procedure is handed the streams
    // explicitly (set_streams_inherited); shell commands get none of them.
    const std::string path = in_run_folder(st, name);
    struct stat there;
    if (keep_missing && name.size() < kPathLimit && lstat(path.c_str(), &there) != 0 &&
        errno == ENOENT) {
      // A program parameter that names no file: nothing is created before the program writes.
      const uint16_t name_text = name_arg >= 0 ? argument_text(st, name_arg) : pascal_name;
      if (define_file(st, key, name_text, name_arg, nullptr, kind, element_size)) {
        if (FileEntry* e = lookup_file(st, key)) e->absent = true;
      }
      return;
    }
    if (name.size() < kPathLimit) stream = open_stream(path);
    error = name.size() < kPathLimit ? errno : ENAMETOOLONG;
  }
  if (stream == nullptr) unable_to_open(st, name, error);
  const uint16_t name_text = name_arg >= 0 ? argument_text(st, name_arg) : pascal_name;
  // A full table leaves nothing to own the stream, so it is closed (its file kept).
  if (!define_file(st, key, name_text, name_arg, stream, kind, element_size)) std::fclose(stream);
}

std::string in_run_folder(const State& st, const std::string& name) {
  const char* folder = st.settings.folder;
  if (folder == nullptr || *folder == '\0' || name.empty() || name[0] == '/') return name;
  return std::string(folder) + "/" + name;
}

void close_file(State& st, uint16_t key) {
  // Input and Output are the process's own streams: closing them does nothing.
  if (key == kInputKey || key == kOutputKey) return;
  FileEntry* e = lookup_file(st, key);
  if (e != nullptr && e->absent) {  // no file to delete: the entry goes, so rewrite opens afresh
    *e = FileEntry{};
    e->key = 0xffff;
    return;
  }
  if (e == nullptr || e->stream == nullptr) return;
  file_operation(st.engine);
  std::string name;
  bool named = external_name(st, *e, name);
  name = in_run_folder(st, name);
  // Only a regular file that the name itself designates is deleted: a program file bound to
  // /dev/null, a terminal, a named pipe or a symbolic link such as /dev/stdout must not take the
  // device, the pipe or the link with it (as root it could).
  struct stat open_file, named_file;
  bool regular = fstat(fileno(e->stream), &open_file) == 0 && S_ISREG(open_file.st_mode) && named &&
                 lstat(name.c_str(), &named_file) == 0 && S_ISREG(named_file.st_mode) &&
                 named_file.st_dev == open_file.st_dev && named_file.st_ino == open_file.st_ino;
  // A scratch file renamed by the program is the user's file now: it stays.
  const bool owned = e->path.empty() || e->scratch;
  if (std::fclose(e->stream) == 0 && regular && owned) std::remove(name.c_str());
  e->set(kInUse, false);
  e->key = 0xffff;
  e->stream = nullptr;
}

void close_files_between(State& st, uint16_t from, uint16_t to) {
  const int end = to != 0 ? to : st.machine.np * 8;
  for (FileEntry& e : st.files.entries) {
    if (e.has(kInUse) && e.key != 0xffff && e.key >= from && e.key < end) close_file(st, e.key);
  }
}

void rewrite_file(State& st, uint16_t key) {
  if (key == kInputKey || key == kOutputKey) return;
  FileEntry* e = lookup_file(st, key);
  if (e == nullptr) return;
  file_operation(st.engine);
  std::string name;
  bool named = external_name(st, *e, name);
  if (e->absent) {
    if (!open_absent_file(st, *e, true)) unable_to_open(st, name, errno);
  } else {
    if (e->stream != nullptr) std::fclose(e->stream);
    e->stream = named ? open_stream(in_run_folder(st, name)) : nullptr;
    if (e->stream == nullptr) unable_to_open(st, name, named ? errno : ENAMETOOLONG);
    // Emptied in place: the same file, never another one of the same name. A device or a pipe
    // is only reopened; a file that may only be read keeps its contents (writes then fail).
    struct stat there;
    int fd = fileno(e->stream);
    if (fstat(fd, &there) == 0 && S_ISREG(there.st_mode) && ftruncate(fd, 0) != 0) errno = 0;
  }
  // As an open leaves it.
  const int kind = e->kind();
  e->flags = static_cast<uint8_t>(kInUse | kGenerationMode | (kind << 4));
  e->writing = false;
  e->bad_input = false;
  e->generating = true;
  e->inspecting = false;
  if (kind == kTypeText) store8(st.machine, key, ' ');
  // ISO: the buffer variable of a file rewritten is undefined.
  if (st.track.active && st.track.check_undefined)
    defined_bits::set(st.track.defined, key, kind == kTypeBinary ? e->element_size : 1, false);
}

void rename_file(State& st, uint16_t key, int new_name_cell) {
  Machine& m = st.machine;
  if (key == kInputKey || key == kOutputKey) return;
  FileEntry* e = lookup_file(st, key);
  if (e == nullptr) return;
  std::string from, to;
  if (!external_name(st, *e, from)) return;
  if (!memory_text(m, cell_address(new_name_cell), kPathLimit - 1, to)) return;
  const std::string there = in_run_folder(st, to);
  if (std::rename(in_run_folder(st, from).c_str(), there.c_str()) == 0 && !e->path.empty()) {
    e->path = there;  // a scratch file renamed: the program's file under its new name
    e->scratch = false;
  }
}

int file_descriptor(State& st, uint16_t key) {
  FileEntry* e = lookup_file(st, key);
  if (e == nullptr || e->stream == nullptr) return -1;
  return fileno(e->stream);
}

uint16_t file_name_text(State& st, uint16_t key) {
  Machine& m = st.machine;
  FileEntry* e = lookup_file(st, key);
  // The empty text may have been overwritten by a store through a wrapped address.
  store8(m, kEmptyText, 0);
  return e == nullptr ? kEmptyText : e->name;
}

void set_streams_inherited(State& st, bool inherited) {
  for (FileEntry& e : st.files.entries) {
    if (!e.has(kInUse) || e.stream == nullptr || e.stream == stdin || e.stream == stdout) continue;
    int fd = fileno(e.stream);
    int flags = fcntl(fd, F_GETFD);
    if (flags >= 0) fcntl(fd, F_SETFD, inherited ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC);
  }
}

void flush_all_files(State& st) {
  for (FileEntry& e : st.files.entries)
    if (e.has(kInUse) && e.stream != nullptr && e.stream != stdin) std::fflush(e.stream);
  std::fflush(stdout);
}

void close_all_files(State& st) {
  FilesTable& t = st.files;
  for (FileEntry& e : t.entries) {
    if (!e.has(kInUse) || e.stream == nullptr) continue;
    // The standard streams belong to the process, which closes them as it exits.
    if (e.stream != stdin && e.stream != stdout) {
      std::string name;
      external_name(st, e, name);
      errno = 0;
      if (std::fclose(e.stream) != 0) t.lost.push_back({name, errno});
    }
    e.stream = nullptr;
  }
  remove_scratch(t);
  errno = 0;
  if (std::fflush(stdout) != 0) t.lost.push_back({"standard output", errno});
}

bool report_lost_output(State& st) {
  FilesTable& t = st.files;
  for (const LostOutput& l : t.lost) {
    // The name is the program's own text: no control character of it reaches the terminal.
    std::string shown = l.name;
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    std::fprintf(stderr, "zuvu: write error on %s: %s\n", shown.c_str(), std::strerror(l.error));
  }
  bool any = !t.lost.empty();
  t.lost.clear();
  return any;
}

}  // namespace zuvu
