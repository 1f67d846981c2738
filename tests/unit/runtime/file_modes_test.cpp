// mck: the mode each use of a file needs, and ISO's end of a text file, which comes only after
// the line end of its last line, also one the machine supplies to a last line without one.
#include "runtime/file_modes.h"

#include "machine/stdprocs.h"
#include "runtime/textio.h"
#include "runtime_fixture.h"

namespace zuvu {
namespace {

constexpr uint16_t kFile = 80;

class FileModes : public RuntimeTest {
 protected:
  // The report mck makes for the use, or "" when the use is allowed.
  std::string use(FileUse u) {
    push_key(kFile);
    push_int(static_cast<int>(u));
    StdoutCapture c;
    c.start();
    csp(Std::mck);
    std::string out = c.stop();
    --m.sp;  // the file it leaves
    size_t line = out.find('\n', 1);
    return out.empty() ? "" : out.substr(1, line - 1);
  }
  void reset() {
    file_rewind(st, kFile);
    file_get(st, kFile);
  }
};

TEST_F(FileModes, EachUseNeedsItsMode) {
  write_file("f", "x\n");
  open(kFile, "f");
  EXPECT_EQ(use(FileUse::kEof), "File neither reset nor rewritten.");
  EXPECT_EQ(use(FileUse::kEoln), "File neither reset nor rewritten.");
  EXPECT_EQ(use(FileUse::kRead), "File not in inspection mode.");
  EXPECT_EQ(use(FileUse::kWrite), "File not in generation mode.");
  reset();
  EXPECT_EQ(use(FileUse::kRead), "");
  EXPECT_EQ(use(FileUse::kEof), "");
  EXPECT_EQ(use(FileUse::kWrite), "File not in generation mode.");
  rewrite_file(st, kFile);
  EXPECT_EQ(use(FileUse::kWrite), "");
  EXPECT_EQ(use(FileUse::kEof), "");
  EXPECT_EQ(use(FileUse::kRead), "File not in inspection mode.");
}

TEST_F(FileModes, ATextFileEndsAfterTheLineEndOfItsLastLine) {
  for (const char* text : {"ab\n", "ab"}) {
    SCOPED_TRACE(text);
    set_arguments({"zuvu", "/d-", "prog.pcd"}, 2);
    write_file("t", text);
    open(kFile, "t");
    reset();
    file_get(st, kFile);  // b
    file_get(st, kFile);  // the line end, supplied for "ab"
    EXPECT_EQ(use(FileUse::kRead), "");
    EXPECT_EQ(use(FileUse::kEoln), "");
    file_readln(st, kFile);
    EXPECT_EQ(use(FileUse::kRead), "Read past the end of the file.");
    EXPECT_EQ(use(FileUse::kEoln), "EOLN at the end of the file.");
    close_file(st, kFile);
  }
}

TEST_F(FileModes, AnEmptyFileEndsAtOnce) {
  write_file("e", "");
  open(kFile, "e");
  reset();
  EXPECT_EQ(use(FileUse::kRead), "Read past the end of the file.");
}

}  // namespace
}  // namespace zuvu
