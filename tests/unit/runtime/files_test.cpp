// The files table: binding of program files to arguments, open, close with deletion, rename,
// name addresses, overflow and duplicates, and lookups of absent keys.
#include <dirent.h>

#include "as_process.h"
#include "runtime/textio.h"
#include "runtime_fixture.h"

namespace zuvu {
namespace {

using Files = RuntimeTest;

// A key is the byte address of a file variable, and these lie 8 apart, one to a cell. The key mod
// 7 is its home slot in the table: 80 gives 3, 88 gives 4, 96 gives 5, 104 gives 6, 112 gives 0
// and 120 gives 1. So kKeyC collides with Input in slot 5 and kKeyE with Output in slot 0.
constexpr uint16_t kKeyA = 80, kKeyB = 88, kKeyC = 96, kKeyD = 104, kKeyE = 112, kKeyF = 120;

std::string name_of(State& st, uint16_t key) {
  std::string text;
  memory_text(st.machine, file_name_text(st, key), 4096, text);
  return text;
}

// The count includes the two dot entries and the descriptor opendir itself uses, so it has meaning
// only when compared with another count.
int open_descriptors() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (readdir(d) != nullptr) ++n;
  closedir(d);
  return n;
}

TEST_F(Files, StandardFilesAreNamelessTextFiles) {
  FileEntry* in = lookup_file(st, kInputKey);
  FileEntry* out = lookup_file(st, kOutputKey);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->stream, stdin);
  EXPECT_EQ(out->stream, stdout);
  EXPECT_EQ(in - st.files.entries, 5);   // home slot 40 mod 7
  EXPECT_EQ(out - st.files.entries, 0);  // home slot 42 mod 7
  EXPECT_EQ(in->kind(), kTypeText);
  EXPECT_TRUE(in->has(kGenerationMode));
  EXPECT_EQ(load8(m, kInputKey), ' ');
  // A file without a name answers with the address of the empty text, so callers can read the
  // result without a special case.
  EXPECT_EQ(file_name_text(st, kInputKey), kEmptyText);
  EXPECT_EQ(file_descriptor(st, kOutputKey), 1);
}

// One open of the name `pascal` under the given arguments. pcode_arg is the index in args of the
// p-code file, and external is the file the open must create.
struct BindCase {
  const char* pascal;
  std::vector<std::string> args;
  int pcode_arg;
  const char* external;
};

TEST_F(Files, BindingTakesTheLastContainingArgumentThenEarlierOnesContainingIt) {
  // The argument is lowered for the comparison, the text looked for is not. With "olddata" and
  // "data", the last match is "data", and the earlier "olddata" contains that, so it wins. With
  // "DATA2" and "DATA", the last match is "DATA", whose capitals then match nothing, so it stays.
  const BindCase cases[] = {
      {"data", {"zuvu", "/d-", "prog.pcd", "sub/DATA.TXT"}, 2, "sub/DATA.TXT"},
      {"data", {"zuvu", "prog.pcd", "olddata", "data"}, 1, "olddata"},
      {"data", {"zuvu", "prog.pcd", "DATA2", "DATA"}, 1, "DATA"},
      {"Data", {"zuvu", "prog.pcd", "Data", "data"}, 1, "Data"},  // capitals match nothing
      {"data", {"zuvu", "prog.pcd", "other"}, 1, "data"},
      {"out", {"zuvu", "prog.pcd", "in.txt", "OUTPUT.TXT", "in2"}, 1, "OUTPUT.TXT"},
      // Options and the p-code file take no part.
      {"t", {"zuvu", "/f", "test.pcd"}, 2, "t"},
      {"f", {"zuvu", "/f", "test.pcd"}, 2, "f"},
      {"d", {"zuvu", "-d-", "test.pcd"}, 2, "d"},
      {"prog", {"zuvu", "old.pcd", "prog.pcd", "prog.txt"}, 2, "prog.txt"},
      {"prog", {"zuvu", "prog.txt", "old.pcd", "prog.pcd"}, 3, "prog.txt"},
  };
  // Opening creates a missing file but not a missing folder, so the first case needs this one.
  mkdir("sub", 0700);
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.pascal + std::string(" -> ") + c.external);
    set_arguments(c.args, c.pcode_arg);
    // Written afresh for each case, so that the check below shows that the open and its binding
    // left the p-code file alone.
    write_file("test.pcd", "q\nq\n");
    open(kKeyA, c.pascal);
    EXPECT_TRUE(file_exists(c.external));
    EXPECT_EQ(name_of(st, kKeyA), c.external);
    EXPECT_EQ(read_file("test.pcd"), "q\nq\n");
    // Closing deletes the external file, which also keeps one case's file from being there when
    // the next case opens the same name.
    close_file(st, kKeyA);
    EXPECT_FALSE(file_exists(c.external));
  }
}

TEST_F(Files, NameAddressesReachTheArgumentCopyOrTheStoreText) {
  set_arguments({"zuvu", "prog.pcd", "data.txt"}, 1);
  open(kKeyA, "data");
  // No argument contains "other", so the entry's name is the text in the store itself. It gets
  // cell 1710 because every open with the default cell overwrites the text at 1700.
  open(kKeyB, "other", kTypeText, 1, 1710);
  push_key(kKeyA);
  csp(38);
  EXPECT_EQ(address_in_cell(m, m.sp), argument_text(st, 2));
  push_key(kKeyB);
  csp(38);
  EXPECT_EQ(address_in_cell(m, m.sp), cell_address(1710));
  // kKeyC was never opened: an absent key answers like the nameless standard files.
  for (uint16_t key : {kInputKey, kOutputKey, kKeyC}) {
    push_key(key);
    csp(38);
    EXPECT_EQ(address_in_cell(m, m.sp), kEmptyText);
  }
}

TEST_F(Files, OpenAppendsToExistingContents) {
  write_file("data", "old\n");
  open(kKeyA, "data");
  // Operands go up in the order value, width, file; the key is on top when the procedure runs.
  push_int(4);
  push_int(0);
  push_key(kKeyA);
  csp(8);  // write 4 with width 0
  push_key(kKeyA);
  csp(5);
  push_key(kKeyA);
  csp(21);  // rewind: the next writes still go to the end
  push_int('z');
  push_int(1);
  push_key(kKeyA);
  csp(10);
  push_key(kKeyA);
  csp(36);
  EXPECT_EQ(read_file("data"), "old\n4\nz");
}

TEST_F(Files, LongNamesAreUsedWhole) {
  std::string name(40, 'n');
  open(kKeyA, name.c_str());
  EXPECT_TRUE(file_exists(name));
  EXPECT_FALSE(file_exists(name.substr(0, 31)));
  push_int(1710);
  // The operand pushed above is just the cell number, so the text may still be placed there before
  // the call reads it.
  put_text_in_memory(m, cell_address(1710), (name + "-renamed").c_str(), 100);
  push_key(kKeyA);
  csp(34);
  EXPECT_TRUE(file_exists(name + "-renamed"));
  EXPECT_FALSE(file_exists(name));
  EXPECT_EQ(name_of(st, kKeyA), name);  // the entry keeps its name
}

TEST_F(Files, CloseDeletesAndRenameMovesTheExternalFile) {
  set_arguments({"zuvu", "prog.pcd", "listed.txt"}, 1);
  write_file("listed.txt", "keep?\n");
  open(kKeyA, "listed");
  // The file was there before the program opened it, and close deletes it all the same.
  close_file(st, kKeyA);
  EXPECT_FALSE(file_exists("listed.txt"));
  EXPECT_EQ(lookup_file(st, kKeyA), nullptr);

  open(kKeyB, "before");
  put_text_in_memory(m, cell_address(1720), "after", 100);
  push_int(1720);
  push_key(kKeyB);
  int sp = m.sp;
  csp(34);
  // Rename takes both operands, the address of the new name and the file, off the stack.
  EXPECT_EQ(m.sp, sp - 2);
  EXPECT_TRUE(file_exists("after"));
  EXPECT_FALSE(file_exists("before"));
  // The stream stays open on the renamed file.
  push_int('x');
  push_int(1);
  push_key(kKeyB);
  csp(10);
  push_key(kKeyB);
  csp(36);
  EXPECT_EQ(read_file("after"), "x");
}

TEST_F(Files, CloseAndRenameOfInputAndOutputDoNothing) {
  close_file(st, kInputKey);
  close_file(st, kOutputKey);
  EXPECT_NE(lookup_file(st, kInputKey), nullptr);
  EXPECT_NE(lookup_file(st, kOutputKey), nullptr);
  put_text_in_memory(m, cell_address(1720), "renamed", 100);
  push_int(1720);
  push_key(kOutputKey);
  csp(34);
  EXPECT_FALSE(file_exists("renamed"));
  EXPECT_EQ(lookup_file(st, kOutputKey)->stream, stdout);
}

TEST_F(Files, CloseOfAnAbsentKeyDoesNothing) {
  open(kKeyA, "data");
  close_file(st, kKeyB);
  EXPECT_TRUE(file_exists("data"));
  EXPECT_NE(lookup_file(st, kKeyA), nullptr);
}

TEST_F(Files, UnopenableFileIsAFatalStop) {
  // The statement runs in a child process, so the exit and the redirected stdout do not touch the
  // test itself. The message goes to stdout, hence the file to read back; the empty pattern
  // accepts whatever stderr holds.
  EXPECT_EXIT(as_process(st,
                         [&] {
                           std::freopen("stop.out", "w", stdout);
                           open(kKeyA, "no/such/folder/data");
                         }),
              ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(read_file("stop.out"), "\nUnable to open file no/such/folder/data. Fatal Error.\n");
}

TEST_F(Files, NameLongerThanTheSystemTakesIsAFatalStop) {
  // The name is made of x's alone, so "xx" is contained in it and binds to this argument, whose
  // length then makes the open fail.
  std::string name(PATH_MAX + 10, 'x');
  set_arguments({"zuvu", "prog.pcd", name}, 1);
  EXPECT_EXIT(as_process(st,
                         [&] {
                           std::freopen("stop.out", "w", stdout);
                           open(kKeyA, "xx");
                         }),
              ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(read_file("stop.out"), "\nUnable to open file " + name + ". Fatal Error.\n");
}

TEST_F(Files, TableOverflowReportsAndClosesTheStreamKeepingTheFile) {
  // Input, Output and these five files fill the table's seven entries, so the next open finds no
  // room.
  for (uint16_t key : {kKeyA, kKeyB, kKeyC, kKeyD, kKeyE}) {
    std::string name = "f" + std::to_string(key);
    open(key, name.c_str());
  }
  // Taken with the table full, so the equal count afterwards shows that the stream opened for the
  // sixth file was closed again.
  int before = open_descriptors();
  StdoutCapture c;
  c.start();
  open(kKeyF, "sixth");
  std::string out = c.stop();
  EXPECT_EQ(out, "\nFiles table overflow; too many files.\n" + dump(m.sp));
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_TRUE(file_exists("sixth"));
  EXPECT_EQ(lookup_file(st, kKeyF), nullptr);
}

TEST_F(Files, DuplicateDefinitionIsReportedAndTheFirstEntryKeepsAnswering) {
  open(kKeyA, "first");
  StdoutCapture c;
  c.start();
  // The second name needs its own cell: at 1700 it would overwrite "first", which the entry's name
  // still points to, and the check on name_of would fail.
  open(kKeyA, "second", kTypeText, 1, 1710);
  std::string out = c.stop();
  EXPECT_EQ(out, "\nDuplicate file definition\n" + dump(m.sp));
  EXPECT_EQ(name_of(st, kKeyA), "first");
  EXPECT_TRUE(file_exists("second"));
}

TEST_F(Files, AbsentKeyNeverFindsAnotherFilesEntry) {
  // With no free entry left, the search for kKeyF has to stop by itself after meeting other keys.
  for (uint16_t key : {kKeyA, kKeyB, kKeyC, kKeyD, kKeyE}) {
    std::string name = "f" + std::to_string(key);
    open(key, name.c_str());
  }
  EXPECT_EQ(lookup_file(st, kKeyF), nullptr);
  // A write to the absent key goes nowhere: the file in its home slot stays empty.
  push_int(7);
  push_int(1);
  push_key(kKeyF);
  csp(8);
  // Without the flush, a character written to the wrong file could still sit in its buffer and go
  // unnoticed below.
  flush_all_files(st);
  for (uint16_t key : {kKeyA, kKeyB, kKeyC, kKeyD, kKeyE})
    EXPECT_EQ(read_file("f" + std::to_string(key)), "");
  // Reads see the end of the file, eof is true, and nothing is reported.
  push_key(kKeyF);
  std::string out = printed(22);
  EXPECT_EQ(out, "");
  // 32 is the byte eof leaves for true.
  EXPECT_EQ(B0(m, m.sp), 32);
}

TEST_F(Files, AFreedSlotDoesNotHideAFileProbedPastIt) {
  // Keys 80 and 136 share home slot 3; the second lands in slot 6.
  open(80, "first");
  open(136, "second", kTypeText, 1, 1710);
  close_file(st, 80);
  // The search starts at slot 3, now free, and must go on to slot 6. If a free slot ended it, the
  // second file would be lost while still open.
  ASSERT_NE(lookup_file(st, 136), nullptr);
  push_int('s');
  push_int(1);
  push_key(136);
  csp(10);
  flush_all_files(st);
  EXPECT_EQ(read_file("second"), "s");
}

TEST_F(Files, StreamsAreInheritedOnlyWhenHandedToAChild) {
  open(kKeyA, "data");
  int fd = file_descriptor(st, kKeyA);
  ASSERT_GE(fd, 0);
  // Descriptors are normally marked to close on exec. The mark is lifted just while a child is to
  // receive the streams, then set again.
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  set_streams_inherited(st, true);
  EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  set_streams_inherited(st, false);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(fcntl(m.memory_fd, F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(Files, CloseAllFilesKeepsTheFiles) {
  open(kKeyA, "data");
  push_int('k');
  push_int(1);
  push_key(kKeyA);
  csp(10);
  // The character was never flushed by the program: closing writes it out. Unlike close_file, this
  // leaves the external file in place.
  close_all_files(st);
  EXPECT_EQ(read_file("data"), "k");
}

}  // namespace
}  // namespace zuvu

namespace zuvu {
namespace {

// ops before an open: a scratch file in the run's private folder, bound to no argument and no
// file of the user's; trn empties that same file; dlt and the run's end remove only it.
TEST_F(Files, ScratchFilesAreTheRunsOwn) {
  set_arguments({"zuvu", "/d-", "prog.pcd", "notes.txt"}, 2);
  write_file("notes.txt", "mine\n");
  write_file("notes", "mine too\n");
  // Writes one character and flushes it, so that reading the file by its path sees it at once.
  auto write_char = [&](uint16_t key, char c) {
    push_int(c);
    push_int(1);
    push_key(key);
    csp(10);
    push_key(key);
    csp(36);
  };
  csp(40);
  open(kKeyA, "notes");
  const FileEntry* e = lookup_file(st, kKeyA);
  ASSERT_NE(e, nullptr);
  // Copied, because the path is still needed after the close has removed the entry.
  const std::string scratch = e->path;
  const std::string folder = st.files.scratch_folder;
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(scratch.compare(0, folder.size() + 1, folder + "/"), 0) << scratch;
  struct stat there;
  ASSERT_EQ(stat(folder.c_str(), &there), 0);
  EXPECT_EQ(there.st_mode & 0777, 0700u);
  write_char(kKeyA, 'x');
  push_key(kKeyA);
  csp(41);  // rewrite: the same file, emptied
  write_char(kKeyA, 'y');
  // Just "y": the rewrite dropped the "x" but kept the path.
  EXPECT_EQ(read_file(scratch), "y");
  close_file(st, kKeyA);
  EXPECT_FALSE(file_exists(scratch));
  EXPECT_EQ(read_file("notes.txt"), "mine\n");
  EXPECT_EQ(read_file("notes"), "mine too\n");

  // Renamed by the program, a scratch file is the program's own file: its close keeps it.
  csp(40);
  open(kKeyD, "draft");
  put_text_in_memory(m, cell_address(1720), "kept.txt", 100);
  push_int(1720);
  push_key(kKeyD);
  csp(34);
  write_char(kKeyD, 'k');
  close_file(st, kKeyD);
  EXPECT_EQ(read_file("kept.txt"), "k");

  csp(40);
  open(kKeyB, "tmp");
  // This file is left open on purpose, to be removed by the end of the run instead of by its own
  // close.
  const std::string left = lookup_file(st, kKeyB)->path;
  EXPECT_TRUE(file_exists(left));
  close_all_files(st);  // the run ends: the scratch file and the folder go
  EXPECT_FALSE(file_exists(left));
  EXPECT_NE(stat(folder.c_str(), &there), 0);
  // Without ops (a hand-written file) the name binds and the close deletes as before.
  open(kKeyC, "notes");
  close_file(st, kKeyC);
  EXPECT_FALSE(file_exists("notes.txt"));
}

}  // namespace
}  // namespace zuvu
