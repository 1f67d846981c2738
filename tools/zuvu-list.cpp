// zuvu-list FILE.pcd: what a p-code file assembles to, one line per code record, then the used
// cells of each constant table.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/version.h"
#include "host/run.h"
#include "loader/loader.h"
#include "machine/machine.h"
#include "machine/opcodes.h"
#include "machine/stdprocs.h"
#include "process/settings.h"

namespace zuvu {
namespace {

// Prints a loaded p-code program as text. main hands the path to list, which has load fill the
// machine's code and constant tables, then walks the code records and after them each table up to
// the end that load reported. print_text, print_set and long_integer decode one constant from the
// machine's store by its cell number, and serve both the notes beside instructions and the table
// listings. They only read the store, so load must have run first.
void print_text(const Machine& m, int cell) {
  std::putchar('\'');
  for (uint16_t a = cell_address(cell); m.mem[a] != 0 && a < kStoreBytes; ++a) {
    int c = m.mem[a];
    if (c == '\'' || c == '\\') std::putchar('\\');
    if (c >= 32 && c < 127) {
      std::putchar(c);
    } else {
      std::printf("\\x%02x", c);
    }
  }
  std::putchar('\'');
}

// Bit e of the 64-bit cell stands for member e, so a cell holding binary 1010 prints as [1, 3] and
// a zero cell as [].
void print_set(const Machine& m, int cell) {
  uint64_t bits = load64(m, cell_address(cell));
  std::printf("[");
  const char* sep = "";
  for (int e = 0; e < 64; ++e) {
    if (bits >> e & 1) {
      std::printf("%s%d", sep, e);
      sep = ", ";
    }
  }
  std::printf("]");
}

// Word 0 is the low half and word 1 the high half. The casts to 16 bits keep a low word with its
// top bit set from filling the high half with ones: words 0xFFFF and 0 give 65535, not -1.
int32_t long_integer(const Machine& m, int cell) {
  return static_cast<int32_t>(static_cast<uint16_t>(W(m, cell, 0)) |
                              static_cast<uint32_t>(static_cast<uint16_t>(W(m, cell, 1))) << 16);
}

// What a record's operand refers to, after its p and q.
void print_note(const Machine& m, int address, const Instruction& ins) {
  switch (ins.op) {
    case Op::csp:
      if (const char* name = standard_procedure_name(ins.q)) std::printf("  %s", name);
      break;
    // p tells which type of constant cell q holds; for a type not tested here the line gets no
    // note.
    case Op::lct:
      if (ins.p == kTypeInteger) std::printf("  %d", long_integer(m, ins.q));
      if (ins.p == kTypeReal) std::printf("  %.17g", load_real(m, cell_address(ins.q)));
      if (ins.p == kTypeSet) {
        std::printf("  ");
        print_set(m, ins.q);
      }
      break;
    case Op::lca:
    case Op::cxp:
      std::printf("  ");
      print_text(m, ins.q);
      break;
    case Op::rem: std::printf("  '%c' at %ld", ins.p, m.rem_position[address]); break;
    default:
      // For these checks q is the cell of the upper bound, and the lower bound sits in the cell
      // before it.
      if (opcode_info(ins.op).operands == Operands::kCheck && ins.op != Op::chka)
        std::printf("  %d..%d", W(m, ins.q - 1, 0), W(m, ins.q, 0));
  }
}

int list(Machine& m, const char* path) {
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) unopenable_pcode_file(path, errno, false);
  // Each field of tops is the first cell past the used part of its table, so an empty table prints
  // its heading alone.
  TableTops tops = load(m, file, Settings{}, path);
  std::printf("\n");
  for (int a = 0; a < m.code_size; ++a) {
    const Instruction& ins = m.code[a];
    const char* name = opcode_info(ins.op).name;
    // name may point into this buffer, so both are used up within the same pass of the loop.
    char unnamed[8];
    if (name == nullptr) {
      std::snprintf(unnamed, sizeof unnamed, "op%d", ins.op);
      name = unnamed;
    }
    std::printf("%5d  %-4s %4d %6d", a, name, ins.p, ins.q);
    print_note(m, a, ins);
    std::printf("\n");
  }
  std::printf("integers:\n");
  for (int c = kIntegerTableBase; c < tops.integers; ++c)
    std::printf("%5d  %d\n", c, long_integer(m, c));
  std::printf("reals:\n");
  for (int c = kRealTableBase; c < tops.reals; ++c)
    std::printf("%5d  %.17g\n", c, load_real(m, cell_address(c)));
  std::printf("sets:\n");
  for (int c = kSetTableBase; c < tops.sets; ++c) {
    std::printf("%5d  ", c);
    print_set(m, c);
    std::printf("\n");
  }
  std::printf("bounds pairs:\n");
  // A pair takes two cells, lower bound first. The number printed is that of the second cell, the
  // one a check instruction's q names, so the two listings can be matched.
  for (int c = kBoundsTableBase + 1; c < tops.bounds; c += 2)
    std::printf("%5d  %d..%d\n", c, W(m, c - 1, 0), W(m, c, 0));
  std::printf("strings:\n");
  for (int c = kStringTableBase; c < tops.strings;) {
    std::printf("%5d  ", c);
    print_text(m, c);
    std::printf("\n");
    int bytes =
        static_cast<int>(std::strlen(reinterpret_cast<const char*>(at(m, cell_address(c)))));
    // A string fills whole 8-byte cells including its ending zero: 7 characters take one cell, 8
    // take two. An empty string still takes one, so the loop moves on.
    c += bytes / 8 + 1;
  }
  return 0;
}

}  // namespace
}  // namespace zuvu

constexpr const char* kListHelp =
    "Usage: zuvu-list prog.pcd\n"
    "       zuvu-list --help | --version\n"
    "\n"
    "Loads a p-code file with zuvu's own loader and prints what it assembles to: one line per\n"
    "code address (address, instruction, p, q and a note), then the used cells of the constant\n"
    "tables; or the load error that zuvu would print, with status 1.\n"
    "\n"
    "More in zuvu-list(1).\n";

int main(int argc, char** argv) {
  // The options are looked for in every position before the arguments are counted, so --help works
  // beside a file name.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kListHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zuvu-list %s (%s)\n", zuvu::kVersion, zuvu::kBuildDate);
      return 0;
    }
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: zuvu-list FILE.pcd (--help for more)\n");
    return 1;
  }
  // Declared outside the try block because the handler needs the state to turn the stop into an
  // exit status.
  zuvu::State st;
  try {
    st.reset();
    return zuvu::list(st.machine, argv[1]);
  } catch (const zuvu::Stopped& stop) {
    return zuvu::end_run(st, stop);
  }
}
