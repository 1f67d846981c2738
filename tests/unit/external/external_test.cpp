// External calls with real child programs (built from tests/children/).
#include "runtime/external.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "process/settings.h"
#include "runtime/files.h"
#include "runtime/state.h"
#include "zuvu/external.h"

namespace zuvu {
namespace {

// Pushes typed arguments onto a simulated stack, makes an external call, and compares the argument
// block, the result cell and the registers with what the call must leave. The helpers write a
// value cell together with its type code, and call() lowers sp before handing over, so the program
// must be named and its arguments pushed first. Where the named program cannot start, the block is
// seen exactly as it was built; other tests run small child programs. The last tests use the C
// header for external programs directly, without this stack.
constexpr int kNameCell = kStringTableBase;

std::string child_path(const char* child) {
  return std::string(ZUVU_BINARY_DIR) + "/tests/children/" + child;
}

// Loops over cases call SetUp() again themselves, since GoogleTest runs it once per test. It
// brings back sp 9 and a countdown of 1000, which the later expectations count from.
class External : public ::testing::Test {
 public:
  State st;
  Machine& m = st.machine;

  void SetUp() override {
    st.reset();
    m.start_registers();
    m.sp = 9;  // a few cells of "frame" below the arguments
    st.settings.reset();
    st.settings.debugging = false;
    st.settings.countdown = 1000;  // a child that cannot start is reported; the run goes on
    st.external.reset();
  }

  void name(const std::string& program) {
    put_text_in_memory(m, cell_address(kNameCell), program.c_str(), 512);
  }
  void child(const char* c) { name(child_path(c)); }

  // Pushes one argument cell and its type code, as the compiled program does with `arg`.
  int push(int kind) {
    // sp and kinds_top rise together, so the newest kind belongs to the newest cell. Zeroing the
    // cell makes the bytes that a narrow value leaves alone predictable.
    ++m.sp;
    store64(m, cell_address(m.sp), 0);
    ++m.kinds_top;
    m.kinds[m.kinds_top] = static_cast<uint8_t>(kind);
    return m.sp;
  }
  void integer(int v) { set_W(m, push(kTypeInteger), 0, v); }
  void real(double d) { store_real(m, cell_address(push(kTypeReal)), d); }
  void character(int c) { set_B0(m, push(kTypeChar), c); }
  void boolean(int b) { set_B0(m, push(kTypeBoolean), b); }
  // A cell and a byte offset name byte cell * 8 + offset, so (10, 3) is byte 83.
  void address(int cell, int offset, int kind = kTypeAddress) {
    int c = push(kind);
    set_W(m, c, 0, cell);
    set_W(m, c, 1, offset);
  }
  // These nonzero bytes would show up in the block if a kind that must be skipped were copied.
  void no_value(int kind) { store64(m, cell_address(push(kind)), 0x0102030405060708ull); }

  // cxp: the loop lowers sp by n before it calls the service.
  void call(int t, int n) {
    m.sp = static_cast<int16_t>(m.sp - n);
    external_call(st, t, n, kNameCell);
  }

  std::vector<uint8_t> block(int bytes = kArgumentBlockBytes) {
    const uint8_t* b = at(m, kArgumentBlock);
    return std::vector<uint8_t>(b, b + bytes);
  }
  // An address travels as its 16-bit byte offset and then the low 16 bits of the memory
  // descriptor, low byte first. Byte 83 gives 53 00 in hex before the descriptor.
  std::vector<uint8_t> field(uint16_t offset) {
    unsigned fd = static_cast<unsigned>(m.memory_fd);
    return {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8),
            static_cast<uint8_t>(fd), static_cast<uint8_t>(fd >> 8)};
  }
};

std::vector<uint8_t> bytes_of(double d) {
  std::vector<uint8_t> v(8);
  std::memcpy(v.data(), &d, 8);
  return v;
}
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(External, EachArgumentKindAppendsItsBytes) {
  struct Case {
    const char* what;
    void (*push)(External&);
    std::vector<uint8_t> (*expected)(External&);
  };
  const Case cases[] = {
      {"integer", [](External& t) { t.integer(-2); },
       [](External&) {
         return std::vector<uint8_t>{0xfe, 0xff};
       }},
      {"real", [](External& t) { t.real(2.5); }, [](External&) { return bytes_of(2.5); }},
      {"boolean", [](External& t) { t.boolean(1); },
       [](External&) { return std::vector<uint8_t>{1}; }},
      {"char", [](External& t) { t.character('A'); },
       [](External&) { return std::vector<uint8_t>{'A'}; }},
      {"address a", [](External& t) { t.address(10, 3); }, [](External& t) { return t.field(83); }},
      {"address m", [](External& t) { t.address(10, 3, kTypeMulti); },
       [](External& t) { return t.field(83); }},
      {"var parameter 9", [](External& t) { t.address(10, 3, 9); },
       [](External& t) { return t.field(83); }},
      {"address below the store wraps", [](External& t) { t.address(-1, 2); },
       [](External& t) { return t.field(0xfffa); }},
      {"integer then char", [](External& t) { t.integer(0x1234), t.character('c'); },
       [](External&) {
         return std::vector<uint8_t>{0x34, 0x12, 'c'};
       }},
      {"set, procedure and others are not passed",
       [](External& t) {
         t.no_value(kTypeSet), t.integer(7), t.no_value(kTypeProcedure), t.no_value(7);
         t.no_value(kTypeText), t.no_value(kTypeOther), t.character('x');
       },
       [](External&) {
         return std::vector<uint8_t>{7, 0, 'x'};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    child("ext-dump");
    int before = m.sp;
    c.push(*this);
    // n counts skipped kinds too: the set case pushes seven cells but fills three bytes.
    int n = m.sp - before;
    std::vector<uint8_t> expected = c.expected(*this);
    // Unused bytes must be zero, so the expectation is padded to the full block. In the wrapping
    // case, -1 * 8 + 2 = -6, which is 0xfffa in 16 bits.
    expected.resize(kArgumentBlockBytes, 0);
    testing::internal::CaptureStdout();
    call(kTypeProcedure, n);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(block(), expected);
    EXPECT_EQ(m.sp, before) << "a procedure pushes nothing";
    EXPECT_EQ(m.kinds_top, -1);
  }
}

TEST_F(External, ChildGetsItsNameAndTheAddressTextAndSeesTheBlock) {
  child("ext-dump");
  integer(0x0201);
  real(-1.0);
  testing::internal::CaptureStdout();
  std::printf("before ");  // still in the buffer: the call must flush it first
  call(kTypeProcedure, 2);
  std::string out = testing::internal::GetCapturedStdout();

  std::string expected = "before argc 2 name " + child_path("ext-dump") + "\n";
  std::vector<uint8_t> b = block();
  for (int i = 0; i < kArgumentBlockBytes; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x%c", b[i], i % 16 == 15 ? '\n' : ' ');
    expected += hex;
  }
  EXPECT_EQ(out, expected);
  EXPECT_EQ(b[0], 0x01);
  EXPECT_EQ(b[1], 0x02);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 2, b.begin() + 10), bytes_of(-1.0));
}

TEST_F(External, EachResultKindIsPushedByItsWidth) {
  struct Case {
    int t;
    uint64_t cell_after;  // the first argument's cell, where the result goes
  };
  // The argument is the integer naming the answer; the cell's upper bytes hold a pattern that
  // results narrower than the cell must keep.
  const uint64_t pattern = 0x1122334455660000ull;
  // Word 0 is the low 16 bits, so (100, 4) reads 0x00040064 under the upper four pattern bytes. A
  // real replaces the whole cell; -1234 is 0xfb2e and replaces two bytes.
  const Case cases[] = {
      {kTypeAddress, 0x1122334400040064ull},  // store address (100, 4)
      {kTypeMulti, 0x1122334400040064ull},   {9, 0x1122334400040064ull},
      {kTypeReal, 0x4019000000000000ull},  // 6.25
      {kTypeBoolean, pattern | 0x0001},      {kTypeChar, pattern | 'Z'},
      {kTypeInteger, pattern | 0xfb2e},  // -1234
  };
  child("ext-answer");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    int first = m.sp + 1;
    integer(c.t == 9 || c.t == kTypeMulti ? 1 : c.t);
    // integer() left the upper six bytes zero, so the OR adds the pattern without touching the
    // selector in word 0.
    store64(m, cell_address(first), load64(m, cell_address(first)) | pattern);
    call(c.t, 1);
    EXPECT_EQ(m.sp, first) << "the result takes the first argument's cell";
    EXPECT_EQ(load64(m, cell_address(first)), c.cell_after);
    m.sp = static_cast<int16_t>(first - 1);
  }
  for (int t : {3, 7, 8, 10, 11, 12, 15}) {
    SCOPED_TRACE(t);
    int before = m.sp;
    // Selector 6 makes the child write an integer answer, so these types must ignore a block that
    // does hold one.
    integer(6);
    call(t, 1);
    EXPECT_EQ(m.sp, before) << "no result";
  }
}

TEST_F(External, AddressResultAboveTheStoreBecomesAStoreAddress) {
  name("no-such-program");
  // As no child runs, the field written for the argument is read back as the result. Its offset is
  // unsigned, so the address becomes 65520 / 8 = 8190 with offset 0, not the -2 that went in.
  address(-2, 0);  // byte 65520: the first four block bytes are its field
  call(kTypeAddress, 1);
  EXPECT_EQ(W(m, m.sp, 0), 8190);
  EXPECT_EQ(W(m, m.sp, 1), 0);
  EXPECT_EQ(address_in_cell(m, m.sp), 65520);
}

TEST_F(External, ChildWritingThroughAnAddressChangesTheVariable) {
  child("ext-add");
  set_W(m, 7, 0, 40);  // the Pascal variable
  set_W(m, 7, 1, 99);  // its neighbour, which the child leaves alone
  address(7, 0);
  integer(2);
  call(kTypeInteger, 2);
  EXPECT_EQ(W(m, 7, 0), 42);
  EXPECT_EQ(W(m, 7, 1), 99);
  EXPECT_EQ(W(m, m.sp, 0), 42);
  EXPECT_EQ(m.sp, 10);
}

// Ten reals end exactly at byte 80 and the eleventh finds no room. Its cell and kind are still
// removed, as sp and kinds_top show.
TEST_F(External, NineRealsFillSeventyTwoBytesAndTheTenthEndsTheBlock) {
  name("no-such-program");
  for (int i = 1; i <= 11; ++i) real(i);
  call(kTypeProcedure, 11);
  std::vector<uint8_t> expected;
  for (int i = 1; i <= 10; ++i) expected = expected + bytes_of(i);
  EXPECT_EQ(block(), expected);
  EXPECT_EQ(m.kinds_top, -1);
  EXPECT_EQ(m.sp, 9);
}

// Nine reals fill bytes 0 to 71. A real at 76 would end at 84 and an address at 78 would end at
// 82, past the 80-byte block. The smaller argument behind it would fit, yet it is left out too,
// because passing stops at the first one that does not.
TEST_F(External, AnArgumentThatWouldNotEndInTheBlockStopsThePassing) {
  struct Case {
    const char* what;
    void (*tail)(External&);
    std::vector<uint8_t> expected_tail;  // bytes 72..79
  };
  const Case cases[] = {
      {"real at 76",
       [](External& t) { t.integer(1), t.integer(2), t.real(3), t.character('x'); },
       {1, 0, 2, 0, 0, 0, 0, 0}},
      {"address at 78",
       [](External& t) { t.integer(1), t.integer(2), t.integer(3), t.address(1, 0), t.integer(4); },
       {1, 0, 2, 0, 3, 0, 0, 0}},
      {"char at 79 fits",
       [](External& t) {
         t.integer(1), t.integer(2), t.integer(3), t.character('a'), t.character('b');
       },
       {1, 0, 2, 0, 3, 0, 'a', 'b'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    name("no-such-program");
    for (int i = 1; i <= 9; ++i) real(i);
    c.tail(*this);
    int n = m.sp - 9;
    call(kTypeProcedure, n);
    std::vector<uint8_t> b = block();
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 72, b.end()), c.expected_tail);
    EXPECT_EQ(m.kinds_top, -1);
  }
}

TEST_F(External, AProgramThatCannotStartIsReportedAndReturnsWhatTheBlockHolds) {
  struct Case {
    const char* program;
    int t;
    void (*push)(External&);
    uint64_t result;
  };
  const Case cases[] = {
      {"no-such-program", kTypeReal, [](External& t) { t.real(2.5); }, 0x4004000000000000ull},
      {"", kTypeInteger, [](External& t) { t.integer(-5); }, 0xfffb},
      // No arguments: the zeroed block.
      {"no-such-program", kTypeInteger, [](External&) {}, 0},
      // An integer argument under a real result: its two bytes, then zeros.
      {"no-such-program", kTypeReal, [](External& t) { t.integer(0x0102); }, 0x0102},
      // The test folder itself: it exists but is not a program.
      {ZUVU_TEST_DATA, kTypeChar, [](External& t) { t.character('q'); }, 'q'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    SetUp();
    name(c.program);
    int before = m.sp;
    int first = before + 1;
    store64(m, cell_address(first), 0xaaaaaaaaaaaaaaaaull);  // pushes clear it; no push keeps it
    c.push(*this);
    call(c.t, m.sp - before);
    EXPECT_EQ(m.sp, first);
    // A real defines the full cell, narrower results a part of it, so 16 bits are compared. With
    // no argument pushed, the upper bytes may still hold the aa pattern.
    EXPECT_EQ(load64(m, cell_address(first)) & (c.t == kTypeReal ? ~0ull : 0xffffull), c.result);
    EXPECT_EQ(st.settings.countdown, 999) << "one run-time error report";
  }
}

TEST_F(External, AProgramNotInTheCurrentFolderIsTakenFromBesideThePcodeFile) {
  std::string pcode = child_path("prog.pcd");  // need not exist: only its folder is used
  char zuvu[] = "zuvu";
  char* argv[] = {zuvu, pcode.data(), nullptr};
  st.settings.argc = 2;
  st.settings.argv = argv;
  st.settings.pcode_arg = 1;
  name("ext-add");
  set_W(m, 7, 0, 40);
  address(7, 0);
  integer(2);
  call(kTypeInteger, 2);
  // Had the child not run, the result would be 56, the offset of cell 7 at the start of the block.
  EXPECT_EQ(W(m, m.sp, 0), 42);
  EXPECT_EQ(st.settings.countdown, 1000);
  // argv is a local array, so the settings are reset before it goes out of scope.
  st.settings.reset();
}

TEST_F(External, ANameWithoutItsEndIsNotStarted) {
  // No terminating zero is among these 300 bytes. The expected 12 is the argument itself, still in
  // the block because no child ran.
  for (int i = 0; i < 300; ++i) store8(m, static_cast<uint16_t>(cell_address(kNameCell) + i), 'a');
  integer(12);
  call(kTypeInteger, 1);
  EXPECT_EQ(W(m, m.sp, 0), 12);
}

// State carries over between the two calls: the first result stays in cell 10, so the second lands
// in 11, and the countdown stays at 999 because the crash alone counts as an error.
TEST_F(External, ACrashingOrFailingChildDoesNotDisturbTheRun) {
  child("ext-crash");
  integer(5);
  call(kTypeInteger, 1);
  EXPECT_EQ(W(m, m.sp, 0), 5) << "the block as it was built";
  EXPECT_EQ(m.sp, 10);
  EXPECT_EQ(st.settings.countdown, 999) << "a child ended by a signal is a run-time error";

  child("ext-fail");
  integer(5);
  call(kTypeInteger, 1);
  EXPECT_EQ(W(m, m.sp, 0), 77) << "what the child wrote; its exit status is not used";
  EXPECT_EQ(m.sp, 11);
  EXPECT_EQ(st.settings.countdown, 999) << "a failure status is no error";
}

// The first call leaves 3.5 in the block. The second passes nothing and asks for a real, so it
// would return 3.5 if the old bytes were kept.
TEST_F(External, TheBlockIsZeroedBeforeEachCall) {
  name("no-such-program");
  real(3.5);
  call(kTypeProcedure, 1);
  call(kTypeReal, 0);
  EXPECT_EQ(load_real(m, cell_address(m.sp)), 0.0);
}

TEST_F(External, MissingKindsCountAsNotPassed) {
  name("no-such-program");
  // Three argument cells but only one pending kind: it belongs to the last argument.
  integer(1);
  integer(2);
  integer(3);
  // Kinds are matched from the last argument backwards; matching from the first would put 1 in the
  // block. Taking three kinds from a list of one stops at -1, not -3.
  m.kinds_top = 0;
  call(kTypeProcedure, 3);
  EXPECT_EQ(block(4), (std::vector<uint8_t>{3, 0, 0, 0}));
  EXPECT_EQ(m.kinds_top, -1);

  // A kinds index beyond the list (after too many `arg`s) is not read.
  integer(4);
  integer(5);
  m.kinds_top = 70;
  call(kTypeProcedure, 2);
  EXPECT_EQ(block(4), (std::vector<uint8_t>{0, 0, 0, 0}));
  // The index still drops by the two arguments, although neither had a readable kind.
  EXPECT_EQ(m.kinds_top, 68);
}

// The outer kinds sit at 0 and 1 and this call's own at 2. Taking one kind per argument from the
// top leaves the outer two in place.
TEST_F(External, KindsBelowTheCallStayPending) {
  name("no-such-program");
  m.kinds_top = 1;  // two codes of an enclosing call still being pushed
  m.kinds[0] = kTypeReal;
  m.kinds[1] = kTypeInteger;
  integer(9);
  call(kTypeProcedure, 1);
  EXPECT_EQ(m.kinds_top, 1);
  EXPECT_EQ(block(2), (std::vector<uint8_t>{9, 0}));
}

TEST_F(External, FileArgumentsBecomeStreamRecords) {
  st.files.reset();
  define_standard_files(st);
  // Output's file key 42 in S0, as the compiled program leaves it for pfp.
  auto push_file = [&](int key) {
    ++m.sp;
    set_W(m, m.sp, 0, key / 8);
    set_W(m, m.sp, 1, key % 8);
    pass_file_to_external(st);
  };
  push_file(42);
  EXPECT_EQ(address_in_cell(m, m.sp), kStreamRecords);
  EXPECT_EQ(W(m, m.sp, 0), kStreamRecords / 8);
  EXPECT_EQ(W(m, m.sp, 1), 0);
  EXPECT_EQ(m.kinds_top, 0);
  EXPECT_EQ(m.kinds[0], kTypeAddress);
  EXPECT_EQ(load16(m, kStreamRecords), file_descriptor(st, 42));
  EXPECT_EQ(load16(m, kStreamRecords + 2), 0);
  uint16_t name_at = file_name_text(st, 42);
  EXPECT_EQ(load16(m, kStreamRecords + 4), name_at / 8);
  EXPECT_EQ(load16(m, kStreamRecords + 6), name_at % 8);

  push_file(40);
  EXPECT_EQ(address_in_cell(m, m.sp), kStreamRecords + kStreamRecordBytes);
  push_file(42);
  EXPECT_EQ(address_in_cell(m, m.sp), kStreamRecords) << "the same file shares its record";
  EXPECT_EQ(m.kinds_top, 2);

  // The child receives the record's address and writes to the file's descriptor.
  child("ext-stream");
  // Drops the second and third cells, leaving the first file's record address in cell 10 and its
  // kind at index 0.
  m.sp = 10;
  m.kinds_top = 0;
  testing::internal::CaptureStdout();
  call(kTypeInteger, 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(file_descriptor(st, 42), 1);
  EXPECT_EQ(W(m, m.sp, 0), 1);
  EXPECT_EQ(out, "child writes to file \"\"\n");
  // A call made while the arguments of another are pushed leaves the outer call's records.
  push_file(40);
  integer(1);
  call(kTypeInteger, 1);
  push_file(42);
  // Key 42 still maps to the first record, though two calls have ended since it was assigned.
  EXPECT_EQ(address_in_cell(m, m.sp), kStreamRecords);
  EXPECT_EQ(load16(m, kStreamRecords + kStreamRecordBytes), 0);  // Input's descriptor
  st.files.reset();
}

TEST_F(External, DebuggingCallsTheScreenSeams) {
  // The terminal seams are exercised by the tty tests; here only that the call completes.
  st.settings.debugging = true;
  child("ext-answer");
  integer(6);
  call(kTypeInteger, 1);
  EXPECT_EQ(W(m, m.sp, 0), -1234);
}

TEST_F(External, TheWorkedExampleShoutsInPlace) {
  name(std::string(ZUVU_BINARY_DIR) + "/examples/external/shout");
  // The 18 characters and their closing zero take bytes 48 to 66, cells 6 to 8, below the
  // arguments in 10 and 11. The offset need not be under 8, so cell 0 with offset 48 works.
  put_text_in_memory(m, 48, "Hello from Pascal!", 19);
  address(0, 48);
  integer(18);
  call(kTypeInteger, 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(at(m, 48)), "HELLO FROM PASCAL!");
  // 13 equals the number of lower-case letters in the text, 4 + 4 + 5.
  EXPECT_EQ(W(m, m.sp, 0), 13);
}

// The header for writers of external programs, used in this process.
TEST(ExternalHeader, AttachMapsTheSameMemoryTwice) {
  Machine m;
  m.reset();
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", m.memory_fd, kArgumentBlock);
  zuvu_memory mem;
  ASSERT_EQ(zuvu_attach(text, &mem), 0);
  EXPECT_EQ(mem.block, mem.base + kArgumentBlock);
  EXPECT_EQ(mem.descriptor, m.memory_fd);
  store16(m, 0xfffe, 0x1234);
  EXPECT_EQ(zuvu_get_integer(mem.base + 0xfffe), 0x1234);
  mem.base[65536 + 5] = 9;  // the second view is the first
  EXPECT_EQ(m.mem[5], 9);

  unsigned char f[4];
  zuvu_put_field(&mem, f, mem.base + 0x4321);
  EXPECT_EQ(zuvu_field(&mem, f), mem.base + 0x4321);
  // Byte 2 is the low byte of the descriptor in the field, so one flipped bit names another
  // memory.
  f[2] ^= 1;
  EXPECT_EQ(zuvu_field(&mem, f), nullptr) << "a segment that is not this memory";

  unsigned char pair[4];
  zuvu_put_integer(pair, -1);
  zuvu_put_integer(pair + 2, -5);  // store address (-1, -5): byte 65523
  EXPECT_EQ(zuvu_store_address(&mem, pair), mem.base + 65523);
  zuvu_detach(&mem);
}

// The list runs from malformed text to well-formed text whose descriptor is not the memory.
// /dev/null is meant to be open, so its refusal tests more than parsing.
TEST(ExternalHeader, AttachRejectsWhatIsNotTheMemory) {
  int null_fd = open("/dev/null", O_RDONLY);
  char not_memory[16];
  std::snprintf(not_memory, sizeof not_memory, "%04X:0000", null_fd);
  for (const char* text : {"", "0003", "0003:00500", "0003-0050", "000G:0050", "0003:005x",
                           "FFFF:0000", static_cast<const char*>(not_memory)}) {
    SCOPED_TRACE(text);
    zuvu_memory mem;
    EXPECT_EQ(zuvu_attach(text, &mem), -1);
  }
  close(null_fd);
}

TEST(ExternalHeader, IntegerAndRealAccessors) {
  unsigned char b[8];
  // The negative values check sign extension on reading, and 0x1234 would expose swapped bytes.
  for (int v : {0, 1, -1, 32767, -32768, 0x1234}) {
    zuvu_put_integer(b, v);
    EXPECT_EQ(zuvu_get_integer(b), v);
  }
  zuvu_put_real(b + 0, -0.5);
  EXPECT_EQ(zuvu_get_real(b), -0.5);
}

}  // namespace
}  // namespace zuvu
