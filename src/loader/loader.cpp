/*
 * Assembles a p-code text into the machine's code array, in two sections that share one set of
 * labels and constant tables. The first character of a line selects its treatment in generate;
 * instruction lines go to assemble, which stores a record at pc and advances it. Labels used
 * before their definition are patched in by update. Errors are thrown as LoadFailure from any
 * depth and reported in load, which passes them on to its caller.
 */
#include "loader/loader.h"

#include <errno.h>

#include <cstdio>
#include <cstring>

#include "console/glyphs.h"
#include "loader/constants.h"
#include "loader/reader.h"
#include "machine/opcodes.h"
#include "machine/stdprocs.h"
#include "process/report.h"
#include "process/settings.h"
#include "process/stop.h"

namespace zuvu {

namespace {

constexpr int kLabels = 1850;

// No separate list of uses is kept: while a label is undefined, each waiting instruction holds the
// address of the previous one in its q.
struct Label {
  int16_t value = -1;  // defined: the value; undefined: head of the waiting chain, or -1
  bool defined = false;
};

// The state of one load. Labels are not reset between the sections, so the second can refer to
// labels of the first, and a number may be defined just once in both together.
struct Loader {
  Machine& m;
  PcodeReader in;
  ConstantTables tables;
  Label labels[kLabels];
  int ch = 0;                   // the current character
  char letters[3] = {0, 0, 0};  // the last instruction or procedure name, for messages
  int pc = 3;                   // the assembly address
  int section = 1;
  int line = 1;  // the line being read, for the line on standard error

  Loader(Machine& machine, std::FILE* file) : m(machine), in(file, 0), tables(machine) {}

  void generate();
  void assemble();
  void update(int n, int16_t v);
  int16_t label_operand();
  Label& label(int n, const char* tag);
  [[noreturn]] void erroneous_character(int c);
  [[noreturn]] void illegal_instruction();
  void read_call(Instruction& ins);
  void read_standard_procedure(Instruction& ins);
};

// The loader's fatal stops for lines the design never expected (none of them is recoverable).
constexpr const char* kLabelRange = "Label number out of range.";
constexpr const char* kCodeFull = "Program too large for the code array.";

// The tag names the place of the error and is printed only under the trace setting.
Label& Loader::label(int n, const char* tag) {
  if (n < 0 || n >= kLabels) fatal_stop(kLabelRange, tag);
  return labels[n];
}

// The letters up to the first zero byte (letters never read), for the standard error line.
std::string quoted_letters(const char (&letters)[3]) {
  int n = 0;
  while (n < 3 && letters[n] != '\0') ++n;
  return "\"" + shown_bytes(letters, n) + "\"";
}

// Prints its own account on standard output, then throws with a reason alone, without the message
// and tag that fatal_stop supplies.
void Loader::erroneous_character(int c) {
  int code = c == PcodeReader::kEnd ? 255 : c & 0xff;
  const char byte = static_cast<char>(code);
  std::printf("\nErroneous character = %s (%d) in GENERATE.\n", shown_bytes(&byte, 1).c_str(),
              code);
  std::printf("The previous p-code instruction was %s.\n", shown_bytes(letters, 3).c_str());
  std::printf("The instruction count is %d.\n", pc);

  std::string what;
  // A read error also shows up as the end of the file, so it has to be tested first to be reported
  // as what it is.
  if (c == PcodeReader::kEnd && in.failed()) {
    throw LoadFailure{{1}, std::strerror(in.read_error())};  // a folder, an unreadable device
  } else if (c == PcodeReader::kEnd) {
    what = "the end of the file";
  } else if (c == '\n') {
    what = "a line end (an empty line)";
  } else if (code >= 32 && code < 127) {
    what = std::string("\"") + byte + "\"";
  } else {
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02x", code);
    what = hex;
  }
  // Comes before the test for an early end, so an empty file is reported as not being p-code. The
  // load function looks for the opening words of this reason; change them in both places.
  if (line == 1) throw LoadFailure{{1}, "not a p-code file: line 1 begins with " + what};
  if (c == PcodeReader::kEnd) {
    throw LoadFailure{
        {1}, "the file ends before the end line (\"q\") of section " + std::to_string(section)};
  }
  throw LoadFailure{{1}, "line begins with " + what};
}

// Serves both unknown letters and a call line that names no target.
void Loader::illegal_instruction() {
  std::printf("\nIllegal instruction: %s ", shown_bytes(letters, 3).c_str());
  fatal_stop("Found while assembling.", "ASSEMBLE,1",
             "illegal instruction " + quoted_letters(letters));
}

void Loader::generate() {
  for (;;) {
    // Taken before the first read, so that messages name the line on which the text begins.
    line = in.line();
    int c = in.get();
    switch (c) {
      case ' ':
        ch = in.get();
        assemble();
        break;
      case 'i': in.skip_line(); break;
      // A plain label line gives the label the current pc; one with "=" gives it the number that
      // follows, so "l 5=120" makes label 5 stand for 120.
      case 'l': {
        int n = -1;
        in.scan_clamped(n);
        int16_t v = static_cast<int16_t>(pc);
        if (!in.at_line_end() && in.get() == '=') {
          int value = 0;
          in.scan_int(value);
          v = static_cast<int16_t>(value);
        }
        // update indexes the labels without a check of its own, so the range is tested here.
        if (n < 0 || n >= kLabels) fatal_stop(kLabelRange, "GENERATE");
        update(n, v);
        in.skip_line();
        break;
      }
      case 'q': in.skip_line(); return;
      default:
        // A section without its end line meets the end of the file here.
        erroneous_character(c);
    }
  }
}

// With label 7 used at 10 and then at 20, its value is 20, record 20 holds 10 and record 10 holds
// -1. Defining it as 30 visits 20, then 10, and leaves 30 in both q fields.
void Loader::update(int n, int16_t v) {
  Label& l = labels[n];
  if (l.defined) fatal_stop("Duplicated label.", "UPDATE");
  // The chain runs through the q fields of waiting instructions. A start-up section that
  // overwrites the program's first records can corrupt it, so the walk is bounded to the code
  // array and to one visit per record.
  int x = l.value;
  for (int steps = 0; x != -1 && x >= 0 && x < kCodeRecords && steps < kCodeRecords; ++steps) {
    // The link must be saved before q is overwritten, or the rest of the chain is lost.
    int next = m.code[x].q;
    m.code[x].q = v;
    x = next;
  }
  l.value = v;
  l.defined = true;
}

// Returns the q for the instruction being assembled: the label's value, or the old head of its
// chain if it is still undefined. In the second case the label now points at pc, so the caller has
// to store this q unchanged in the record at pc, before pc moves on.
int16_t Loader::label_operand() {
  while (ch != 'l') {
    if (in.at_line_end()) break;
    ch = in.get();
  }
  // A start of -1 is a number that label() refuses.
  int n = -1;
  in.scan_clamped(n);
  Label& l = label(n, "ASSEMBLE,LABEL");
  int16_t q = l.value;
  if (!l.defined) l.value = static_cast<int16_t>(pc);
  return q;
}

// The target decides the final form. A label call keeps the low four bits of n in p; an external
// call, cxp, keeps the type code plus 16 times those bits, so n = 3 adds 48.
void Loader::read_call(Instruction& ins) {
  ins.p = type_code(ch);
  if (ins.p == kTypeText) ins.op = Op::cupt;
  int n = 0;
  in.scan_int(n);
  ins.p = static_cast<uint8_t>(ins.p + 16 * (n & 15));
  int c;
  do {
    if (in.at_line_end()) illegal_instruction();  // neither a label nor an external name
    c = in.get();
  } while (c != 'l' && c != '\'');
  if (c == 'l') {
    // Drops the type code packed in above; for a label call the type survives only in the choice
    // of cupt.
    ins.p = static_cast<uint8_t>(n & 15);
    // label_operand starts its search at ch, and this "l" has already been read.
    ch = c;
    ins.q = label_operand();
  } else {
    ins.op = Op::cxp;
    ins.q = tables.string_constant(in);
  }
}

void Loader::read_standard_procedure(Instruction& ins) {
  ins.p = letters[1] == 't' ? 1 : 0;
  // The name stands in columns 14 to 16: eight characters after the type character are skipped.
  char name[3] = {0, 0, 0};
  bool complete = true;
  // Reads 0 to 7 are the skipped columns and reads 8 to 10 the name. A line that ends sooner
  // leaves the name incomplete, and the lookup is not tried.
  for (int i = 0; i < 11; ++i) {
    if (in.at_line_end()) {
      complete = false;
      break;
    }
    int c = in.get();
    if (i >= 8) name[i - 8] = static_cast<char>(c);
  }
  // From here on, error messages show the procedure name in place of the mnemonic.
  letters[0] = name[0];
  letters[1] = name[1];
  letters[2] = name[2];
  if (complete && !in.at_line_end()) in.get();
  // The first and third characters alone select the procedure.
  int number = complete ? standard_procedure_number(name[0], name[2]) : -1;
  if (number < 0) {
    std::printf("\nOp Code: %s, pc: %d", shown_bytes(name, 3).c_str(), pc);
    char shown_name[3] = {name[0], name[1], name[2]};
    fatal_stop("Illegal Standard Procedure/Function", "CASE 15 OF ASSEMBLE,CSP",
               shown_name[0] == '\0' ? "no standard procedure name after csp"
                                     : "illegal standard procedure " + quoted_letters(shown_name));
  }
  ins.q = static_cast<int16_t>(number);
}

// The letters give the opcode, the type character may pick a variant of it, and the opcode's
// operand form decides how the rest of the line is read. Some forms change the opcode again while
// reading.
void Loader::assemble() {
  Instruction ins{0, 0, 0};
  letters[0] = static_cast<char>(ch);
  letters[1] = in.at_line_end() ? 0 : static_cast<char>(in.get());
  letters[2] = in.at_line_end() ? 0 : static_cast<char>(in.get());
  // When the line ends after the mnemonic, nothing is read, which leaves the line end for
  // skip_line below.
  ch = in.at_line_end() ? letters[0] : in.get();  // the type character

  int op = opcode_by_letters(letters[0], letters[1], letters[2]);
  if (op < 0) illegal_instruction();
  ins.op = static_cast<uint8_t>(op);
  const OpcodeInfo& row = opcode_info(op);
  const Operands form = row.operands;
  // Variants of a family have consecutive opcodes. Type code 3 selects family + 2, the multi type
  // selects family itself, and "i" keeps the opcode found by the letters.
  if (row.family != 0 && ch != 'i') {
    int code = type_code(ch);
    ins.op = static_cast<uint8_t>(row.family + (code == kTypeMulti ? 0 : code - 1));
  }

  int a = 0, b = 0;
  switch (form) {
    case Operands::kNone: break;
    case Operands::kLevelOffset:
    case Operands::kPair:
      // The second number is tried only after the first was read; otherwise b stays 0.
      if (in.scan_int(a)) in.scan_int(b);
      ins.p = static_cast<uint8_t>(a);
      ins.q = static_cast<int16_t>(b);
      break;
    case Operands::kOffset:
      in.scan_int(a);
      ins.q = static_cast<int16_t>(a);
      break;
    case Operands::kLevel:
      in.scan_int(a);
      ins.p = static_cast<uint8_t>(a);
      break;
    case Operands::kCheck:
      if (in.scan_int(a)) in.scan_int(b);
      // For chka the first number is the operand itself. The other checks get the cell of the
      // upper bound, with the lower bound in the cell before it.
      ins.q = ins.op == Op::chka ? static_cast<int16_t>(a) : tables.bounds_pair(a, b);
      break;
    case Operands::kConstant: tables.constant(in, ch, ins); break;
    case Operands::kCall: read_call(ins); break;
    case Operands::kEnter:
      in.scan_int(a);
      ins.p = static_cast<uint8_t>(a);
      ins.q = label_operand();
      break;
    case Operands::kReturn:
      ins.p = type_code(ch);
      in.scan_int(a);
      ins.q = static_cast<int16_t>(a);
      break;
    case Operands::kStandard: read_standard_procedure(ins); break;
    case Operands::kTypedCompare:
      ins.p = type_code(ch);
      // Here q is the number of bytes to compare; the other types leave it 0.
      if (ins.p == kTypeMulti && in.scan_int(a)) ins.q = static_cast<int16_t>(a);
      break;
    case Operands::kMove:
      ins.p = type_code(ch);
      in.scan_int(a);
      ins.q = static_cast<int16_t>(a);
      break;
    case Operands::kJump: ins.q = label_operand(); break;
    case Operands::kTypeOnly: ins.p = type_code(ch); break;
    case Operands::kLogic:
      ins.p = type_code(ch);
      // Only the Boolean form carries a label; for the other types q stays 0.
      if (ins.p == kTypeBoolean) ins.q = label_operand();
      break;
    case Operands::kString: ins.q = tables.string_constant(in); break;
    case Operands::kOpen:
      if (type_code(ch) == kTypeBinary) ins.op = Op::opnf;
      break;
    case Operands::kRem: {
      long position = in.position();
      ins.p = static_cast<uint8_t>(ch);
      // Keeps just the low 16 bits, so position 70000 becomes 4464; the full position goes into
      // rem_position.
      ins.q = static_cast<int16_t>(position);
      // The test for a full code array comes further down, so this write needs its own.
      if (pc >= 0 && pc < kCodeRecords) m.rem_position[pc] = position;
      break;
    }
  }

  if (pc >= kCodeRecords) fatal_stop(kCodeFull, "ASSEMBLE");
  m.code[pc] = ins;
  ++pc;
  // The second section starts again at 0 and must not shrink the size reached by the first.
  if (pc > m.code_size) m.code_size = pc;
  in.skip_line();
}

}  // namespace

namespace {

void print_fatal(const char* message, const char* tag, bool trace) {
  std::printf("\n%s\n", message);
  if (trace) std::printf("\n%s\n", tag);
  std::printf("FATAL ERROR.\n");
}

}  // namespace

// The first section is assembled from address 3, which leaves records 0 to 2 free for the second,
// assembled from 0. On failure the report is made here, where the name and line are known, and the
// same exception goes on to the caller.
TableTops load(Machine& m, std::FILE* file, const Settings& settings, const char* name) {
  std::rewind(file);
  Loader l(m, file);
  try {
    const bool progress = !settings.quiet;
    if (progress) std::printf(".");
    l.pc = 3;
    l.generate();
    if (progress) std::printf(".");
    l.pc = 0;
    l.section = 2;
    l.generate();
    if (progress) std::printf(".");
  } catch (const LoadFailure& failure) {
    if (failure.message != nullptr) print_fatal(failure.message, failure.tag, settings.trace);
    if (name != nullptr) {
      std::string place = name;
      // The line number is left out when the trouble is the whole file: not p-code, or not
      // readable.
      if (failure.reason.rfind("not a p-code file", 0) != 0 && !l.in.failed()) {
        place += ":" + std::to_string(l.line);
      }
      report_on_stderr(place + ": " + failure.reason);
    }
    throw;
  }
  const ConstantTables& t = l.tables;
  return {t.integer_top(), t.real_top(), t.set_top(), t.bounds_top(), t.string_top()};
}

// Reports for itself, because it throws outside the try block of load.
void unopenable_pcode_file(const char* name, int error, bool trace) {
  print_fatal("Unable to open p-code file.", "FROM MAIN", trace);
  std::string reason = std::string(name) + ": " + std::strerror(error);
  report_on_stderr(reason);
  throw LoadFailure{{1}, reason};
}

// Prints nothing: load prints the message and tag when it catches the failure. Without a reason,
// one is derived from the message by trimming leading spaces and final full stops.
void fatal_stop(const char* message, const char* tag, const std::string& reason) {
  if (!reason.empty()) throw LoadFailure{{1}, reason, message, tag};
  // "Duplicated label." reads "duplicated label" in the usual form.
  std::string derived = message;
  derived.erase(0, derived.find_first_not_of(' '));
  while (!derived.empty() && derived.back() == '.') derived.pop_back();
  // A capital followed by another capital is kept, so an abbreviation at the start is not altered.
  if (derived.size() > 1 && derived[0] >= 'A' && derived[0] <= 'Z' && derived[1] >= 'a' &&
      derived[1] <= 'z') {
    derived[0] = static_cast<char>(derived[0] - 'A' + 'a');
  }
  throw LoadFailure{{1}, derived, message, tag};
}

// The explicit length keeps zero bytes, which a plain C string would end at.
std::string shown_bytes(const char* bytes, int n) {
  return shown_as_on_screen(std::string(bytes, static_cast<size_t>(n)));
}

}  // namespace zuvu
