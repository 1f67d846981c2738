/*
 * Checks the text helpers of the source display, UTF-8 validation and column widths, and then the
 * search for a program's source file. The file tests write sources into a temporary folder and
 * build symbols with a checksum and recorded paths, so that a given place or a mismatch decides
 * the result. A loaded source lives in one object shared by the process, which is emptied after
 * each file test.
 */
#include "debugger/source_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "symbols/symbols.h"

namespace zuvu {
namespace {

TEST(SourceText, ValidUtf8) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  // Literals are split where a hex digit follows an escape, or the letter would join it. The
  // surrogate case encodes D800, and F4 90 80 80 encodes 110000 hex, one past the highest code
  // point.
  const Case cases[] = {
      {"plain", true},
      {"Gr\xc3\xbc\xc3\x9f"
       "e",
       true},                              // Grüße
      {"\xe6\x97\xa5\xe6\x9c\xac", true},  // 日本
      {"\xf0\x9f\x98\x80", true},          // an emoji, four bytes
      {"caf\xe9", false},                  // Latin-1
      {"\xc0\xaf", false},                 // overlong slash
      {"\xe0\x80\xaf", false},             // overlong, three bytes
      {"\xed\xa0\x80", false},             // a surrogate
      {"\xf4\x90\x80\x80", false},         // past U+10FFFF
      {"\x80", false},                     // a lone continuation byte
      {"ab\xe6\x97", false},               // cut off at the end
      {"ab\xe6"
       "a",
       false},  // cut off inside the text
  };
  for (const Case& c : cases) EXPECT_EQ(valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(SourceText, ColumnsOfCodePoints) {
  struct Case {
    char32_t c;
    int columns;
  };
  // Ideographs, Hangul, full-width letters and emoji take two columns. Combining marks, zero-width
  // and direction characters and control codes take none, so they must not advance the drawing
  // position.
  const Case cases[] = {
      {U'a', 1},          {U'\u00fc', 1}, {U'\u65e5', 2}, {U'\uac00', 2}, {U'\uff21', 2},
      {U'\U0001F600', 2}, {U'\u0301', 0}, {U'\u200b', 0}, {U'\u202e', 0}, {U'\u0085', 0},
      {U'\x1b', 0},       {U'\ufeff', 0}, {U'\u2500', 1},
  };
  for (const Case& c : cases) {
    // The cast prints the failing code point as a number.
    EXPECT_EQ(code_point_columns(c.c), c.columns) << static_cast<unsigned>(c.c);
  }
}

class SourceFileTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/zuvu-source-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override {
    // The loaded source outlives the fixture, and without this the next test would start with it.
    source_file() = SourceFile{};
    std::string command = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // The bytes go out unchanged, CR LF included, because the checksum is taken over the exact text.
  void write(const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // The checksum comes from the text passed in, not from the file on disk, so a test can cause a
  // mismatch by passing other text than it wrote.
  Symbols symbols_for(const std::string& text, const std::string& path,
                      const std::string& absolute) {
    Symbols s;
    s.present = true;
    s.checksum = checksum_text(fnv1a64(text));
    s.path = path;
    s.absolute = absolute;
    return s;
  }
};

TEST_F(SourceFileTest, FoundBesideThePcodeFileWithItsChecksum) {
  const std::string text = "program p;\r\n{ c }\n\nbegin end.\n";
  write("p.pas", text);
  // Neither recorded path exists, so the match must come from joining the file name p.pas to the
  // folder of the p-code file.
  Symbols s = symbols_for(text, "elsewhere/p.pas", "/nonexistent/p.pas");
  ASSERT_TRUE(load_source_file(s, (dir + "/p.pcd").c_str()));
  EXPECT_EQ(source_file().lines(), 4);
  EXPECT_EQ(source_line_text(1), "program p;");  // the CR of a CR LF end is not text
  EXPECT_EQ(source_line_text(3), "");
  EXPECT_EQ(source_line_text(4), "begin end.");
  // Lines count from 1, so 5 and 0 are both outside this text and may still be asked for.
  EXPECT_EQ(source_line_text(5), "");
  EXPECT_EQ(source_line_text(0), "");
}

TEST_F(SourceFileTest, FoundAtTheRecordedPath) {
  // The last line has no line feed and still counts, which gives two lines.
  const std::string text = "program q;\nbegin end.";
  write("q.pas", text);
  Symbols s = symbols_for(text, "q.pas", dir + "/q.pas");
  // The p-code folder does not exist, which leaves the recorded absolute path as the place to find
  // the file.
  ASSERT_TRUE(load_source_file(s, "/nonexistent/folder/q.pcd"));
  EXPECT_EQ(source_file().lines(), 2);
  EXPECT_EQ(source_line_text(2), "begin end.");
}

TEST_F(SourceFileTest, NotShownWhenTheTextDiffersOrIsNoFile) {
  write("r.pas", "program r; begin end.\n");
  // One extra blank before the line feed changes the checksum, so the file is found in both places
  // and still refused.
  Symbols s = symbols_for("program r; begin end. \n", "r.pas", dir + "/r.pas");
  EXPECT_FALSE(load_source_file(s, (dir + "/r.pcd").c_str()));
  EXPECT_FALSE(source_file().loaded);
  // A folder of that name is no source.
  ASSERT_EQ(mkdir((dir + "/d.pas").c_str(), 0700), 0);
  // The folder has the right name in both places searched, so finding an entry is not enough: it
  // must be a file.
  Symbols folder = symbols_for("", "d.pas", dir + "/d.pas");
  EXPECT_FALSE(load_source_file(folder, (dir + "/d.pcd").c_str()));
  // Without symbols nothing is looked for.
  EXPECT_FALSE(load_source_file(Symbols{}, (dir + "/r.pcd").c_str()));
}

}  // namespace
}  // namespace zuvu
