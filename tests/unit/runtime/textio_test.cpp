// Text and binary file operations: formats, the look-ahead of Input and of other files, binary
// hexadecimal text, and every message with what follows it.
#include "runtime/textio.h"

#include <cmath>

#include "as_process.h"
#include "machine/stdprocs.h"
#include "runtime_fixture.h"

namespace zuvu {
namespace {

// The key is also the address of the file's buffer variable: the tests read and change the
// look-ahead through load8 and store8 at kFile.
constexpr uint16_t kFile = 80;  // a program file's key (cell 10)
constexpr int kVar = 20;        // a variable's cell

// Puts a read-only descriptor in place of fd, so that writes through it fail.
void make_unwritable(int fd) {
  // The stream keeps its descriptor number and does not notice the exchange, so buffered output
  // fails at the flush and not at the write.
  int ro = ::open("/dev/null", O_RDONLY);
  dup2(ro, fd);
  close(ro);
}

// Helpers that push a procedure's operands in the order it takes them, the file key last, and run
// it by number. The writing helpers return what reached stdout: the formatted text when the key is
// Output's, but just a possible error report when it is a program file's, whose text must be
// flushed and read from the file.
class TextIo : public RuntimeTest {
 protected:
  std::string wri(uint16_t key, int value, int width) {
    push_int(value);
    push_int(width);
    push_key(key);
    return printed(8);
  }
  std::string wrr(uint16_t key, double value, int width, int precision) {
    push_real(value);
    push_int(width);
    push_int(precision);
    push_key(key);
    return printed(9);
  }
  // What procedure `number` printed with `operands` cells under the key, which it pops.
  std::string popping(int number, int operands, uint16_t key) {
    push_key(key);
    // sp is taken with the key already pushed, so the fall is the operands plus one: wrx passes 3
    // and its call must drop 4 cells.
    int sp = m.sp;
    std::string out = printed(number);
    EXPECT_EQ(m.sp, sp - operands - 1);
    return out;
  }
  std::string wrx(uint16_t key, double value, int width, int digits) {
    push_real(value);
    push_int(width);
    push_int(digits);
    return popping(43, 3, key);
  }
  std::string wre(uint16_t key, double value, int width) {
    push_real(value);
    push_int(width);
    return popping(44, 2, key);
  }
  std::string wrb(uint16_t key, int value, int width) {
    push_int(value);
    push_int(width);
    return popping(45, 2, key);
  }
  std::string wrc(uint16_t key, int c, int width) {
    push_int(c);
    push_int(width);
    push_key(key);
    return printed(10);
  }
  std::string wrs(uint16_t key, const char* text, int width, int length) {
    // The terminating zero is copied too; the test of a string shorter than its length depends on
    // finding it in the store.
    std::memcpy(m.mem + cell_address(1700), text, std::strlen(text) + 1);
    push_addr(1700, 0);
    push_int(width);
    push_int(length);
    push_key(key);
    return printed(6);
  }
  void simple(int number, uint16_t key) {
    push_key(key);
    csp(number);
  }
  // The procedure leaves its result in the cell on top of the stack. The first byte is returned as
  // it is, since true is 1 for eoln but 32 for eof.
  int result(int number, uint16_t key) {
    push_key(key);
    csp(number);
    return B0(m, m.sp);
  }
  bool eoln(uint16_t key) { return result(7, key) != 0; }
  bool eof(uint16_t key) { return result(22, key) != 0; }
  int rdc(uint16_t key) {
    // Offset 3 is inside the cell, so a read that stored at the start of the cell or word instead
    // of the exact byte would be caught.
    push_addr(kVar, 3);
    push_key(key);
    csp(13);
    return load8(m, cell_address(kVar) + 3);
  }
  int rdi(uint16_t key, int offset = 0) {
    push_addr(kVar, offset);
    push_key(key);
    csp(11);
    // This is word 0 whatever the offset. A caller passing another offset must look at the word it
    // chose itself.
    return W(m, kVar, 0);
  }
  double rdr(uint16_t key) {
    push_addr(kVar, 0);
    push_key(key);
    csp(12);
    return load_real(m, cell_address(kVar));
  }
  // The contents are written before the open, which keeps them. The file is not yet positioned for
  // reading: tests that read call 21, the rewind, first.
  void open_with(const char* name, const std::string& contents, int kind = kTypeText,
                 int size = 1) {
    write_file(name, contents);
    open(kFile, name, kind, size);
  }
  uint8_t buffer() const { return load8(m, kFile); }
};

// A negative width puts the blanks on the right, and a width too small for the number is exceeded,
// never cutting digits.
TEST_F(TextIo, IntegerFormats) {
  EXPECT_EQ(wri(kOutputKey, -5, 4), "  -5");
  EXPECT_EQ(wri(kOutputKey, -5, -4), "-5  ");
  EXPECT_EQ(wri(kOutputKey, 12345, 2), "12345");
  EXPECT_EQ(wri(kOutputKey, -32768, 0), "-32768");
}

// The precision counts significant digits, as in printf's %g. 1234567 has exponent 6, not below
// precision 3, so it takes the exponent form; 0.0001 has exponent -4 and stays plain, while
// 0.00001 with -5 does not.
TEST_F(TextIo, RealFormats) {
  EXPECT_EQ(wrr(kOutputKey, 3.14159, 8, 3), "    3.14");
  EXPECT_EQ(wrr(kOutputKey, 2.5, -6, 4), "2.5   ");
  EXPECT_EQ(wrr(kOutputKey, 1234567.0, 0, 3), "1.23e+06");
  EXPECT_EQ(wrr(kOutputKey, 0.0001, 0, 6), "0.0001");
  EXPECT_EQ(wrr(kOutputKey, 0.00001, 0, 6), "1e-05");
  EXPECT_EQ(wrr(kOutputKey, 7.0, 0, 0), "7");
  EXPECT_EQ(wrr(kOutputKey, 15.0, 0, 0), "2e+01");  // precision 0 counts as 1
}

// Exact halves go away from zero, so 2.5 without digits gives 3 and 0.125 with two gives 0.13,
// where printf's usual rounding to even gives 2 and 0.12. A negative digit count is taken as 0.
TEST_F(TextIo, FixedPointFormats) {
  const double inf = HUGE_VAL;
  struct Case {
    double value;
    int width, digits;
    const char* text;
  } cases[] = {
      {3.14159, 8, 2, "    3.14"},
      {-3.14159, 8, 2, "   -3.14"},
      {2.5, 0, 0, "3"},  // no digits: the rounded whole number, without a point
      {-2.5, 4, -3, "  -3"},
      {0.125, 1, 2, "0.13"},  // a width too small is exceeded
      {1.15, 1, 1, "1.1"},    // the double below 1.15 rounds down
      {0.999, 1, 2, "1.00"},  // the fraction's carry reaches the integer part
      {-0.001, 1, 2, "-0.00"},
      {-0.0, 5, 2, " 0.00"},
      {1e20, 1, 1, "100000000000000000000.0"},
      {4503599627370497.0, 1, 1, "4503599627370497.0"},  // from 2^52 up: whole
      {1.0 / 3, 1, 20, "0.33333333333333331968"},        // the digits past the 15th as ever
      {0.1, -5, 3, "0.100"},
      {inf, 6, 2, "   inf"},
      {-inf, 1, 2, "-inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrx(kOutputKey, c.value, c.width, c.digits), c.text);
  }
  std::string wide = wrx(kOutputKey, 2.5, 32767, 1);
  EXPECT_EQ(wide.size(), 32767u);
  EXPECT_EQ(wide.substr(wide.size() - 4), " 2.5");
  // The columns left for the integer part are counted in 16 bits, as the machine subtracts.
  EXPECT_EQ(wrx(kOutputKey, 2.5, -32768, 1), std::string(32766 - 1, ' ') + "2.5");
  // Beyond the 308th digit, where 10^d is no double, the fraction goes on in zeros.
  std::string deep = wrx(kOutputKey, 1.0 / 3, 1, 400);
  // 402 is "0." and 400 digits. The first 310 characters are "0." and 308 digits, the same as a
  // call for 308 digits gives, and the other 92 are zeros.
  EXPECT_EQ(deep.size(), 402u);
  EXPECT_EQ(deep.substr(0, 12), "0.3333333333");
  EXPECT_EQ(deep.substr(310), std::string(92, '0'));
  EXPECT_EQ(deep.substr(0, 310), wrx(kOutputKey, 1.0 / 3, 1, 308));
}

// The width sets the digits: sign, first digit, point and the five characters of the exponent take
// 8 columns, and the rest are digits after the point. Width 10 gives 2 of them and 24 gives 16.
// Widths below 9 count as 9, for infinities too.
TEST_F(TextIo, FloatingPointFormats) {
  const double inf = HUGE_VAL;
  struct Case {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {1.0, 10, " 1.00e+000"},
      {1.5, 24, " 1.5000000000000000e+000"},
      {-1.5, 12, "-1.5000e+000"},
      {1.0 / 3, 24, " 3.3333333333333331e-001"},
      {0.0, 12, " 0.0000e+000"},
      {-0.0, 12, " 0.0000e+000"},  // negative zero is not below zero
      {9.96, 9, " 1.0e+001"},      // rounding carries into the exponent
      {99.5, 9, " 1.0e+002"},
      {0.125, 9, " 1.3e-001"},  // an exact half goes away from zero, as in r:w:d
      {-0.0625, 9, "-6.3e-002"},
      {0.125, 10, " 1.25e-001"},
      {1.15, 9, " 1.1e+000"},     // the double below 1.15 is no half
      {123.456, 1, " 1.2e+002"},  // the narrowest field: one digit after the point
      {-123.456, -4, "-1.2e+002"},
      {1e100, 14, " 1.000000e+100"},
      {1.7976931348623157e308, 12, " 1.7977e+308"},
      {5e-324, 12, " 4.9407e-324"},
      {0.1, 30, " 1.0000000000000000555112e-001"},
      {inf, 10, "       inf"},
      {-inf, 1, "     -inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wre(kOutputKey, c.value, c.width), c.text);
  }
  // Past the value's exact digits every further digit is zero.
  std::string wide = wre(kOutputKey, 0.1, 2000);
  // 2000 columns leave 1992 digits after the point, while the double nearest 0.1 is exact after 55
  // significant digits.
  EXPECT_EQ(wide.size(), 2000u);
  EXPECT_EQ(wide.substr(0, 30), " 1.000000000000000055511151231");
  EXPECT_EQ(wide.substr(1000, 20), std::string(20, '0'));
  EXPECT_EQ(wide.substr(wide.size() - 6), "0e-001");
  EXPECT_EQ(wre(kOutputKey, std::nan(""), 9), "      nan");
}

// The width is a hard limit here, unlike for numbers and characters: 1 gives "t", and 0 or less
// gives nothing. A value of 32 must print as true because eof leaves that byte.
TEST_F(TextIo, BooleanFormats) {
  EXPECT_EQ(wrb(kOutputKey, 1, 5), " true");
  EXPECT_EQ(wrb(kOutputKey, 0, 5), "false");
  EXPECT_EQ(wrb(kOutputKey, 32, 1), "t");  // any non-zero byte is true; a short width cuts
  EXPECT_EQ(wrb(kOutputKey, 0, 8), "   false");
  EXPECT_EQ(wrb(kOutputKey, 0, 0), "");
  EXPECT_EQ(wrb(kOutputKey, 1, -3), "");
}

TEST_F(TextIo, CharacterFormats) {
  EXPECT_EQ(wrc(kOutputKey, 'x', 3), "  x");
  EXPECT_EQ(wrc(kOutputKey, 'x', -3), "x  ");
  EXPECT_EQ(wrc(kOutputKey, 'x', 0), "x");
}

// The shorter of width and length limits the text, and a zero byte ends it earlier. Blanks come
// from width minus length, not from the characters found: width 2 with length -1 gives three.
TEST_F(TextIo, StringWidthLengthAndZeroByte) {
  EXPECT_EQ(wrs(kOutputKey, "abcde", 3, 5), "abc");
  EXPECT_EQ(wrs(kOutputKey, "abcde", 7, 5), "  abcde");
  EXPECT_EQ(wrs(kOutputKey, "ab", 5, 5), "ab");  // third byte zero: two characters, no padding
  EXPECT_EQ(wrs(kOutputKey, "abcde", 0, 5), "");
  EXPECT_EQ(wrs(kOutputKey, "abcde", -2, 0), "");
  EXPECT_EQ(wrs(kOutputKey, "abcde", 2, -1), "   ");  // w > n: w - n blanks, then no text
}

TEST_F(TextIo, WritesToAProgramFileAndPage) {
  open_with("out", "");
  wri(kFile, 42, 3);
  wrc(kFile, 'c', 2);
  simple(5, kFile);
  push_key(kFile);
  int sp = m.sp;
  csp(29);
  EXPECT_EQ(m.sp, sp);  // page leaves the file on the stack
  simple(36, kFile);
  EXPECT_EQ(read_file("out"), " 42 c\n\f");
}

TEST_F(TextIo, PageThatCannotBeWrittenIsReported) {
  open_with("out", "");
  FileEntry* e = lookup_file(st, kFile);
  // In a buffered stream the form feed would be accepted and fail at a later flush, where page
  // could no longer report it.
  std::setvbuf(e->stream, nullptr, _IONBF, 0);  // the form feed fails at once
  make_unwritable(file_descriptor(st, kFile));
  push_key(kFile);
  int sp = m.sp;
  std::string out = printed(29);
  EXPECT_EQ(out, "\nErroneous PAGE operation.\n" + dump(sp));
  EXPECT_EQ(m.sp, sp);
}

// After a rewind the buffer is a blank with the line end marked as seen, and nothing has been
// read. The readln therefore skips no line but loads the first character. From then on a read
// hands over the held character and fetches the next, so eoln is true as soon as 'b' has been
// taken.
TEST_F(TextIo, OtherFileLooksAheadEagerly) {
  open_with("ab", "ab\n");
  simple(21, kFile);  // rewind
  EXPECT_EQ(buffer(), ' ');
  EXPECT_TRUE(lookup_file(st, kFile)->has(kLineEndSeen));
  EXPECT_FALSE(eoln(kFile));  // no look-ahead held yet
  simple(3, kFile);           // readln loads a
  EXPECT_EQ(buffer(), 'a');
  EXPECT_EQ(rdc(kFile), 'a');
  EXPECT_EQ(buffer(), 'b');
  EXPECT_EQ(rdc(kFile), 'b');
  EXPECT_EQ(buffer(), ' ');
  EXPECT_TRUE(eoln(kFile));
  EXPECT_FALSE(eof(kFile));
  simple(3, kFile);  // this get meets the end
  EXPECT_TRUE(eof(kFile));
  EXPECT_EQ(eof(kFile) ? result(22, kFile) : 0, 32);
}

TEST_F(TextIo, EolnAndEofResultBytes) {
  open_with("ab", "a\n");
  simple(21, kFile);
  simple(0, kFile);
  EXPECT_EQ(result(7, kFile), 0);
  EXPECT_EQ(result(22, kFile), 0);
  simple(0, kFile);
  EXPECT_EQ(result(7, kFile), 1);
  simple(0, kFile);
  EXPECT_EQ(result(22, kFile), 32);
}

// The get holds 'a'; readln then skips the rest of the line and goes on to the end of the file,
// where there is no character to load.
TEST_F(TextIo, ReadlnAtTheEndOfAFileLeaves255) {
  open_with("partial", "abc");
  simple(21, kFile);
  simple(0, kFile);
  simple(3, kFile);
  EXPECT_EQ(buffer(), 255);
  EXPECT_TRUE(lookup_file(st, kFile)->has(kLineEndSeen));
}

// No get comes between the rewind and the read, so the scan has to start from the stream and not
// from the blank in the buffer.
TEST_F(TextIo, IntegerAfterRewindLeavesTheLineEndInTheBuffer) {
  open_with("num", "  42\n");
  simple(21, kFile);
  EXPECT_EQ(rdi(kFile), 42);
  EXPECT_EQ(buffer(), ' ');
  EXPECT_TRUE(lookup_file(st, kFile)->has(kLineEndSeen));
}

TEST_F(TextIo, NumbersAfterLookAheadSeeThePushedBackCharacter) {
  open_with("nums", "12 -7\n3.5e1 x");
  simple(21, kFile);
  simple(0, kFile);  // buffer holds 1
  // The held '1' has already left the stream. The scan must take it first, or the result would be
  // 2.
  EXPECT_EQ(rdi(kFile), 12);
  rdi(kFile, 3);  // odd offset rounded down to the word
  EXPECT_EQ(W(m, kVar, 1), -7);
  EXPECT_EQ(rdr(kFile), 35.0);
}

TEST_F(TextIo, NumbersAfterABlankHeldForALineEndAndWritesBetween) {
  // The held blank stands for a line end the stream gave; the scan must not hand the stream back
  // a character it did not give, however reads, writes and rewinds mix.
  std::string text;
  for (int i = 1; i <= 300; ++i) text += std::to_string(i) + "\n";
  open_with("many", text);
  simple(21, kFile);
  simple(0, kFile);
  for (int i = 1; i <= 300; ++i) {
    ASSERT_EQ(rdi(kFile), i);
    EXPECT_EQ(buffer(), ' ');
  }
  // Writes go to the end of the file, so they must not disturb the numbers at its start. The
  // values read inside a round are not compared; what counts is that the first number is still 1
  // after all the mixing.
  for (int round = 0; round < 50; ++round) {
    simple(21, kFile);
    simple(0, kFile);
    for (int i = 1; i <= 20; ++i) {
      rdi(kFile);
      if (i % 3 == 0) wri(kFile, i, 3);
      if (i % 5 == 0) simple(5, kFile);
    }
  }
  simple(21, kFile);
  simple(0, kFile);
  EXPECT_EQ(rdi(kFile), 1);
}

TEST_F(TextIo, ChangedBufferVariableIsWhatTheScanSeesFirst) {
  open_with("digits", "23 5\n");
  simple(21, kFile);
  simple(0, kFile);
  store8(m, kFile, '9');  // f^ := '9'
  // The '2' was fetched by the get and then overwritten, so the scan sees '9' followed by '3' from
  // the stream.
  EXPECT_EQ(rdi(kFile), 93);
  EXPECT_EQ(rdi(kFile), 5);
}

// The longest text that can begin a real is consumed, even if its tail turns out to be no part of
// the number: "1ex" gives 1 and leaves 'x', with the 'e' gone. Text that ends without a line end,
// such as "7.", leaves a blank. A number too large becomes infinity.
TEST_F(TextIo, RealSyntax) {
  struct Case {
    const char* text;
    double value;
    int next;  // the character held afterwards
  };
  const Case cases[] = {
      {"2.5\n", 2.5, ' '},       {"-1e3x", -1000.0, 'x'},
      {"+.5 ", 0.5, ' '},        {"7.", 7.0, ' '},
      {"1ex", 1.0, 'x'},         {"1e+", 1.0, ' '},
      {"0x1p3;", 8.0, ';'},      {"1.5E-2,", 0.015, ','},
      {"infx", INFINITY, 'x'},   {"-Infinity!", -INFINITY, '!'},
      {"1e999 ", INFINITY, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Closes the previous case's files and gives a fresh machine, so no look-ahead or flag carries
    // over.
    set_arguments({"zuvu", "/d-", "prog.pcd"}, 2);
    open_with("real", c.text);
    simple(21, kFile);
    EXPECT_EQ(rdr(kFile), c.value);
    EXPECT_EQ(buffer(), c.next);
    close_file(st, kFile);
  }
  set_arguments({"zuvu", "/d-", "prog.pcd"}, 2);
  open_with("real", "nan ");
  simple(21, kFile);
  // Tested apart from the table because nan is not equal to itself.
  EXPECT_TRUE(std::isnan(rdr(kFile)));
}

TEST_F(TextIo, NotNumbers) {
  for (const char* text : {"-x", ".e1", "x", "inx", "-", "+ 1"}) {
    SCOPED_TRACE(text);
    set_arguments({"zuvu", "/d-", "prog.pcd"}, 2);
    open_with("bad", text);
    simple(21, kFile);
    // A known value in the variable shows that a failed read stores nothing.
    store_real(m, cell_address(kVar), 4.0);
    StdoutCapture cap;
    cap.start();
    double d = rdr(kFile);
    std::string out = cap.stop();
    EXPECT_EQ(d, 4.0);
    EXPECT_EQ(out.substr(0, 27), "\nNumber expected in input.\n");
    close_file(st, kFile);
  }
}

// rde reads as rdr does, but takes an exponent letter without digits for no number.
TEST_F(TextIo, IsoRealsNeedDigitsAfterTheExponentLetter) {
  struct Case {
    const char* text;
    bool number;
    int next;
  } cases[] = {
      {"1ex", false, 'x'}, {"1e+ ", false, ' '}, {"2.5E-2,", true, ','}, {"7.", true, ' '}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    set_arguments({"zuvu", "/d-", "prog.pcd"}, 2);
    open_with("real", c.text);
    simple(21, kFile);
    store_real(m, cell_address(kVar), 4.0);
    push_addr(kVar, 0);
    push_key(kFile);
    StdoutCapture cap;
    cap.start();
    csp(Std::rde);
    std::string out = cap.stop();
    // No report means the text was taken as a number.
    EXPECT_EQ(out.empty(), c.number);
    if (!c.number) {
      EXPECT_EQ(load_real(m, cell_address(kVar)), 4.0);
    }
    // The held character is the one after the exponent letter and sign even when the number is
    // refused: these have been consumed and are not given back.
    EXPECT_EQ(buffer(), c.next);
    close_file(st, kFile);
  }
}

// The scan skips white space up to the end of the file and finds no number there, so 99 must
// survive.
TEST_F(TextIo, IntegerAtTheEndKeepsTheVariable) {
  open_with("empty", "  \n");
  simple(21, kFile);
  set_W(m, kVar, 0, 99);
  EXPECT_EQ(rdi(kFile), 99);
  EXPECT_TRUE(lookup_file(st, kFile)->has(kLineEndSeen));
}

TEST_F(TextIo, IntegerOutside16BitsKeepsTheLow16Bits) {
  open_with("big", "70000 -40000 65535\n");
  simple(21, kFile);
  // 70000 - 65536 is 4464 and -40000 + 65536 is 25536; 65535 has all 16 bits set and reads as -1.
  EXPECT_EQ(rdi(kFile), 70000 - 65536);
  EXPECT_EQ(rdi(kFile), -40000 + 65536);
  EXPECT_EQ(rdi(kFile), -1);
}

TEST_F(TextIo, NotANumberIsReportedAndTheVariableKept) {
  open_with("text", "abc\n");
  simple(21, kFile);
  set_W(m, kVar, 0, 5);
  push_addr(kVar, 0);
  push_key(kFile);
  // The report shows sp as it was before the operands were popped, so it is saved before the call.
  int sp = m.sp;
  std::string out = printed(11);
  EXPECT_EQ(out, "\nNumber expected in input.\n" + dump(sp));
  EXPECT_EQ(W(m, kVar, 0), 5);
  EXPECT_EQ(buffer(), 'a');  // the look-ahead holds the offending character
}

TEST_F(TextIo, NotANumberCannotSpinPastTheCountdown) {
  open_with("text", "abc\n");
  simple(21, kFile);
  // The 'a' is never consumed, so the loop below meets it again at each read. The countdown of
  // reports is what ends it, with status 1.
  st.settings.countdown = 3;
  EXPECT_EXIT(as_process(st,
                         [&] {
                           std::freopen("/dev/null", "w", stdout);
                           for (;;) rdi(kFile);
                         }),
              ::testing::ExitedWithCode(1), "");
}

// Input fetches a character when it is asked for and not before. After 'y' eoln is still false,
// since the line end has not been read; in other files it would be true by then. getc on stdin
// shows how far the stream has really been read.
TEST_F(TextIo, InputIsReadLazily) {
  set_input("xy\nz\n");
  EXPECT_FALSE(eoln(kInputKey));
  EXPECT_EQ(rdc(kInputKey), 'x');
  EXPECT_EQ(rdc(kInputKey), 'y');
  EXPECT_FALSE(eoln(kInputKey));
  EXPECT_EQ(rdc(kInputKey), ' ');  // the line end reads as a blank
  EXPECT_TRUE(eoln(kInputKey));
  simple(3, kInputKey);  // line end already seen: reads nothing
  EXPECT_EQ(std::getc(stdin), 'z');
}

// Readln stops right behind the line end and leaves a blank in the buffer. Fetching 'd' already
// would make a program at a terminal wait for the next line before it could go on.
TEST_F(TextIo, ReadlnOnInputDoesNotReadIntoTheNextLine) {
  set_input("abc\nd");
  EXPECT_EQ(rdc(kInputKey), 'a');
  simple(3, kInputKey);
  EXPECT_EQ(load8(m, kInputKey), ' ');
  EXPECT_EQ(std::getc(stdin), 'd');
  simple(3, kInputKey);  // to the end of the file
  EXPECT_EQ(load8(m, kInputKey), 255);
}

TEST_F(TextIo, NumbersFromInput) {
  set_input(" 17\n-3 2.25\n");
  EXPECT_EQ(rdi(kInputKey), 17);
  EXPECT_EQ(load8(m, kInputKey), ' ');
  EXPECT_EQ(rdi(kInputKey), -3);
  EXPECT_EQ(rdr(kInputKey), 2.25);
  set_W(m, kVar, 0, 8);
  // Nothing but the line end is left, so the read meets the end of the file and the 8 stays.
  EXPECT_EQ(rdi(kInputKey), 8);
  EXPECT_TRUE(eof(kInputKey));
}

TEST_F(TextIo, InputThroughAPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "p\nq\n", 4), 4);
  // With the writing end closed, a reader meets the end of the file after the four bytes instead
  // of waiting.
  close(fds[1]);
  // Gives stdin a fresh state before the pipe is put under descriptor 0, so nothing buffered from
  // an earlier input is read.
  std::freopen("/dev/null", "r", stdin);
  dup2(fds[0], 0);
  close(fds[0]);
  EXPECT_EQ(rdc(kInputKey), 'p');
  simple(3, kInputKey);
  simple(21, kInputKey);  // a pipe cannot be rewound; nothing is lost
  EXPECT_EQ(rdc(kInputKey), 'q');
}

// Each byte is written as two hexadecimal digits, so 10 and 255 become "0aff". The read copies the
// held element to the variable and then fetches the next, which is why eof is true right after the
// single element has been read.
TEST_F(TextIo, BinaryRoundTrip) {
  open_with("bin", "", kTypeBinary, 2);
  store8(m, cell_address(kVar), 10);
  store8(m, cell_address(kVar) + 1, 255);
  push_addr(kVar, 0);
  push_key(kFile);
  csp(27);
  simple(36, kFile);
  EXPECT_EQ(read_file("bin"), "0aff");
  simple(21, kFile);
  simple(0, kFile);
  set_W(m, kVar + 1, 0, 0);
  push_addr(kVar + 1, 0);
  push_key(kFile);
  csp(28);
  EXPECT_EQ(load8(m, cell_address(kVar + 1)), 10);
  EXPECT_EQ(load8(m, cell_address(kVar + 1) + 1), 255);
  EXPECT_TRUE(eof(kFile));
  // At the end the read does nothing.
  set_W(m, kVar + 1, 0, 0x1234);
  push_addr(kVar + 1, 0);
  push_key(kFile);
  csp(28);
  EXPECT_EQ(W(m, kVar + 1, 0), 0x1234);
}

// A single digit followed by white space is a whole byte: the lone 2 gives 2 and does not join
// with the 03 on the next line.
TEST_F(TextIo, BinaryReadAcceptsWhiteSpaceBetweenBytes) {
  open_with("bin", " 01\n 2\n03 ", kTypeBinary, 3);
  simple(21, kFile);
  simple(0, kFile);
  EXPECT_FALSE(lookup_file(st, kFile)->has(kLineEndSeen));
  EXPECT_EQ(load8(m, kFile), 1);
  EXPECT_EQ(load8(m, kFile + 1), 2);
  EXPECT_EQ(load8(m, kFile + 2), 3);
}

TEST_F(TextIo, BinaryShortElementSetsLineEndSeenAndKeepsUnreachedBytes) {
  open_with("bin", "ab", kTypeBinary, 2);
  // Marks the second byte of the buffer variable: the file has one byte for a two-byte element,
  // and this one must stay as it was.
  store8(m, kFile + 1, 0x77);
  simple(21, kFile);
  simple(0, kFile);
  EXPECT_EQ(load8(m, kFile), 0xab);
  EXPECT_EQ(load8(m, kFile + 1), 0x77);
  EXPECT_TRUE(lookup_file(st, kFile)->has(kLineEndSeen));
}

// Elements are stored low byte first, so "0100" is 1 and "0200" is 2. If eof followed the stream's
// own end mark, a loop would stop before handling the last element, because the scan for it has
// already touched the end.
TEST_F(TextIo, BinaryEofOnlyAfterTheGetPastTheLastElement) {
  open_with("bin", "01000200", kTypeBinary, 2);
  simple(21, kFile);
  simple(0, kFile);
  EXPECT_EQ(load16(m, kFile), 1);
  EXPECT_FALSE(eof(kFile));
  simple(0, kFile);  // the last element: the scan has looked past it
  EXPECT_EQ(load16(m, kFile), 2);
  EXPECT_FALSE(eof(kFile));
  simple(0, kFile);
  EXPECT_TRUE(eof(kFile));
  EXPECT_EQ(result(22, kFile), 32);
}

// Reading stops at the first 'z' and does not skip on to the 02 behind it. The rewind afterwards
// clears that end.
TEST_F(TextIo, BinaryNonHexTextEndsTheFile) {
  open_with("bin", "01zz02", kTypeBinary, 1);
  simple(21, kFile);
  simple(0, kFile);
  EXPECT_EQ(load8(m, kFile), 1);
  EXPECT_FALSE(eof(kFile));
  simple(0, kFile);
  EXPECT_TRUE(lookup_file(st, kFile)->has(kLineEndSeen));
  EXPECT_TRUE(eof(kFile));  // an eof loop ends here
  simple(21, kFile);
  EXPECT_FALSE(eof(kFile));
}

TEST_F(TextIo, ErrorIndicator) {
  open_with("data", "");
  push_key(kFile);
  csp(39);
  EXPECT_EQ(W(m, m.sp, 0), 0);
  make_unwritable(file_descriptor(st, kFile));  // the next flush fails
  // The character goes into the stream's buffer; the failure comes with the flush, and the
  // indicator then changes from 0 to 16.
  wri(kFile, 1, 0);
  simple(36, kFile);
  push_key(kFile);
  csp(39);
  EXPECT_EQ(W(m, m.sp, 0), 16);
}

// A procedure number, the file key it is run with and the report expected, without its leading
// newline and the dump line after it.
struct MessageCase {
  int number;
  uint16_t key;
  const char* message;
};

// Each case misuses a standard file, except for key 200, which belongs to no open file.
TEST_F(TextIo, EveryMessageWithTheRunGoingOn) {
  st.settings.countdown = 5;
  const MessageCase cases[] = {
      {0, kOutputKey, "GET operation on Output file."},
      {1, kInputKey, "Attempted PUT operation Input file."},
      {1, 200, "Attempted PUT operation to file not in generation mode."},
      {3, kOutputKey, "READLN on stdout file."},
      {5, kInputKey, "WRITELN on stdin file."},
      {7, kOutputKey, "EOLN on stdout file."},
      {21, kOutputKey, "Attempted rewind of stdout file."},
      {22, kOutputKey, "Attempt to sense EOF on stdout file."},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.message);
    // Restored for each case, since reports use up the countdown and the run ends when it is
    // exhausted.
    st.settings.countdown = 5;
    push_key(c.key);
    int sp = m.sp;
    std::string out = printed(c.number);
    EXPECT_EQ(out.substr(0, out.find("pc =")), std::string("\n") + c.message + "\n");
    EXPECT_EQ(out.substr(out.find("pc =")), dump(sp));
  }
}

// The compared lengths cover the message with its two newlines, 22 or 27 characters; the dump line
// follows. Text from the write itself would come to light in neither check, but the last three
// helpers also verify that the refused call pops its operands.
TEST_F(TextIo, WritesOnInputAreReportedAndGoOn) {
  std::string out = wri(kInputKey, 5, 1);
  EXPECT_EQ(out.substr(0, 22), "\nWRITE on stdin file.\n");
  out = wrs(kInputKey, "abc", 3, 3);
  EXPECT_EQ(out.substr(0, 27), "\nWRITE on stdin file. wrs.\n");
  out = wrr(kInputKey, 1.0, 1, 1);
  EXPECT_EQ(out.substr(0, 22), "\nWRITE on stdin file.\n");
  out = wrc(kInputKey, 'c', 1);
  EXPECT_EQ(out.substr(0, 22), "\nWRITE on stdin file.\n");
  out = wrx(kInputKey, 1.0, 1, 1);
  EXPECT_EQ(out.substr(0, 22), "\nWRITE on stdin file.\n");
  out = wre(kInputKey, 1.0, 1);
  EXPECT_EQ(out.substr(0, 22), "\nWRITE on stdin file.\n");
  out = wrb(kInputKey, 1, 1);
  EXPECT_EQ(out.substr(0, 22), "\nWRITE on stdin file.\n");
}

TEST_F(TextIo, WritelnOnInputWritesNothing) {
  push_key(kInputKey);
  std::string out = printed(5);
  // The call popped the key, so the sp at the time of the report was one higher than now.
  EXPECT_EQ(out, "\nWRITELN on stdin file.\n" + dump(m.sp + 1));
}

TEST_F(TextIo, ReadOnOutputIsReportedAndMeetsTheEnd) {
  set_W(m, kVar, 0, 3);
  push_addr(kVar, 0);
  push_key(kOutputKey);
  int sp = m.sp;
  std::string out = printed(11);
  EXPECT_EQ(out, "\nREAD attempt on stdout file.\n" + dump(sp));
  EXPECT_EQ(W(m, kVar, 0), 3);
  EXPECT_TRUE(lookup_file(st, kOutputKey)->has(kLineEndSeen));
  // stdout outlives this test, so a mark left on it by the attempted read must not reach the next
  // one.
  clearerr(stdout);
}

TEST_F(TextIo, RewindOfOutputStillSetsTheFlags) {
  push_key(kOutputKey);
  // The report is captured to keep it out of the test's output; the flags are what is looked at.
  printed(21);
  FileEntry* e = lookup_file(st, kOutputKey);
  EXPECT_TRUE(e->has(kLineEndSeen));
  EXPECT_FALSE(e->has(kLookaheadHeld));
  EXPECT_EQ(load8(m, kOutputKey), ' ');
}

TEST_F(TextIo, PutWritesTheBufferVariable) {
  open_with("out", "");
  store8(m, kFile, 'Q');
  simple(1, kFile);
  simple(36, kFile);
  EXPECT_EQ(read_file("out"), "Q");
}

// Reading and writing share one stream, and the second write follows a read without a rewind. It
// still goes to the end, so the file becomes "12", a line end and "34", and readln is needed to
// step to the second line.
TEST_F(TextIo, ReadAfterWriteOnOneFile) {
  open_with("rw", "");
  wri(kFile, 12, 0);
  simple(5, kFile);
  simple(21, kFile);
  EXPECT_EQ(rdi(kFile), 12);
  wri(kFile, 34, 0);
  simple(21, kFile);
  EXPECT_EQ(rdi(kFile), 12);
  simple(3, kFile);
  EXPECT_EQ(rdi(kFile), 34);
}

TEST_F(TextIo, CountdownExhaustedEndsTheRunWithStatus1) {
  // With 1 left, the first report is also the last: the get on Output below ends the run.
  st.settings.countdown = 1;
  push_key(kOutputKey);
  EXPECT_EXIT(as_process(st,
                         [&] {
                           std::freopen("/dev/null", "w", stdout);
                           csp(0);
                         }),
              ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zuvu
