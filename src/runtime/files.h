// The files table: Pascal file variables bound to open streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace zuvu {

struct State;

constexpr uint16_t kInputKey = 40;
constexpr uint16_t kOutputKey = 42;
// The cell that holds both keys and the compiled program's state of Input.
constexpr int kStandardFilesCell = kInputKey / 8;

// Flag bits of an entry; the file kind (10 text, 11 binary) is kept in bits 4..7.
enum FileFlag : uint8_t {
  kInUse = 1,
  kLineEndSeen = 2,
  kGenerationMode = 4,
  kLookaheadHeld = 8,
};

struct FileEntry {
  uint16_t key = 0;            // byte address of the file variable; 0xffff once closed
  uint16_t name = kEmptyText;  // byte address in the memory of the external name text
  int name_arg = -1;           // the argument the name was bound to; -1: the store text, or no name
  std::FILE* stream = nullptr;  // none once closed, or when the entry stands for an absent key
  int16_t element_size = 1;
  uint8_t flags = 0;
  bool writing = false;  // the last transfer was a write: the C library wants a flush or seek
  // A program parameter bound to a file that did not exist: it has no stream until a reset
  // opens the file (an error while it is still missing) or a write creates it.
  bool absent = false;
  // A binary get met text that is not hexadecimal, or a read failed: the file reads as ended
  // until a rewind, so an eof loop cannot spin on input that no read consumes.
  bool bad_input = false;
  // A scratch file's path in the run's private folder (after a rename, where it went); empty
  // for a file bound by its name.
  std::string path;
  bool scratch = false;  // the path is the run's own scratch file, deleted by dlt
  // Rewritten (trn) and not rewound since: the file is being generated, for eog and elm.
  bool generating = false;
  // Rewound (rew, a reset) and not rewritten since: the file is being inspected, for mck.
  bool inspecting = false;
  // A text file read past its last line end, or past the line end ISO supplies to a last line
  // without one (the buffer holds a blank either way); and whether the buffer held a line end
  // before its last character was taken, which tells the two apart. For mck.
  bool past_end = false;
  bool held_line_end = true;

  int kind() const { return flags >> 4; }
  bool has(uint8_t flag) const { return (flags & flag) != 0; }
  void set(uint8_t flag, bool on) {
    flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag);
  }
};

// Output that could not be written when the streams were closed at the end of a run.
struct LostOutput {
  std::string name;  // the external name, or "standard output"
  int error;         // errno of the failed flush or close
};

struct FilesTable {
  FileEntry entries[kFileSlots];
  // Byte address in the memory of the copy of each command-line argument.
  std::vector<uint16_t> argument_text;
  std::vector<LostOutput> lost;  // filled by close_all_files
  bool keep_missing = false;     // set by opm for the next open
  bool scratch_next = false;     // set by ops for the next open
  // The run's private folder (mode 0700, made at the first scratch file) and the scratch files
  // made in it, removed when the run ends.
  std::string scratch_folder;
  std::vector<std::string> scratch_files;
  void reset();
};

// The entry in use for the key, or null: an absent key never finds another file's entry.
FileEntry* lookup_file(State& st, uint16_t key);
// Enters a file; false (after the report) when the table is full.
bool define_file(State& st, uint16_t key, uint16_t name, int name_arg, std::FILE* stream, int kind,
                 int element_size);
// The NUL-terminated text at addr, at most limit bytes; false when no NUL ends it within them.
bool memory_text(const Machine& m, uint16_t addr, std::size_t limit, std::string& out);
// The host text of an entry's external name, read afresh (the entry refers to it, holds no
// copy). False when the text is longer than any path the system takes.
bool external_name(const State& st, const FileEntry& e, std::string& out);
// Where the operating system finds a file the program names: a relative name is taken in the
// run's folder (Settings::folder) when it has one.
std::string in_run_folder(const State& st, const std::string& name);
// The byte address of argument i's copy, the empty text when i is out of range.
uint16_t argument_text(State& st, int i);

// Enters Input (key 40) and Output (key 42) for standard input and output, and copies the
// command-line arguments into the memory's reserved area.
void define_standard_files(State& st);
// opn / opnf: the operands are already off the stack.
void open_file(State& st, uint16_t key, int kind, int name_cell, int name_offset, int element_size);
// A file left absent by its open: opened now, or created when `create`. False, with errno set,
// when it cannot be (it does not exist and is not to be created).
bool open_absent_file(State& st, FileEntry& e, bool create);
// dlt: closes the file and deletes its external file.
void close_file(State& st, uint16_t key);
// trn (rewrite): empties the file's own external file and makes it ready for writing; a
// program parameter left absent is created.
void rewrite_file(State& st, uint16_t key);
// The files whose variables lie from byte `from` up to byte `to` (0: up to the heap) are closed.
void close_files_between(State& st, uint16_t from, uint16_t to);
// rnm: renames the file's external file to the text that starts at byte 0 of the cell.
void rename_file(State& st, uint16_t key, int new_name_cell);
// For external programs: the descriptor of the file's stream (-1 when it has none) and the byte
// address in the memory of its external name text (the empty text when it has none).
int file_descriptor(State& st, uint16_t key);
uint16_t file_name_text(State& st, uint16_t key);
// The Pascal streams' descriptors are close-on-exec except while a child program of an
// external procedure starts, which inherits them.
void set_streams_inherited(State& st, bool inherited);
// Flushes every open Pascal stream (before a child program runs).
void flush_all_files(State& st);
// Flushes and closes every open Pascal stream, and flushes standard output; the files stay,
// except the scratch files and their private folder, which are removed. Used when the run ends.
// Each stream whose final flush or close fails is noted in the table's lost list, for the host to
// report.
void close_all_files(State& st);
// Writes one line on standard error for each stream in the lost list, and empties it; false
// when there was none.
bool report_lost_output(State& st);

}  // namespace zuvu
