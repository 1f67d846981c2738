// The single table of standard procedures: number, name (spelt new_ where the name is a word of
// C++, which the name's text leaves out), the first and third letters by which
// the loader recognises the name (0 in the third column: any letter not matched by another row
// of the same first letter), the net change of sp, whether the console hook follows the
// procedure on Input or Output, and whether the dispatcher carries it out (the loader accepts
// wrl and rdl, the dispatcher refuses them). Numbers without a row are refused too.
#pragma once

#include <cstdint>

namespace zuvu {

#define ZUVU_STDPROCS(X)                \
  X(0, get, 'g', 0, -1, true, true)     \
  X(1, put, 'p', 0, -1, true, true)     \
  X(2, rst, 'r', 't', -1, false, true)  \
  X(3, rln, 'r', 'n', -1, true, true)   \
  X(4, new_, 'n', 'w', -2, false, true) \
  X(5, wln, 'w', 'n', -1, true, true)   \
  X(6, wrs, 'w', 's', -4, true, true)   \
  X(7, eln, 'e', 'n', 0, true, true)    \
  X(8, wri, 'w', 'i', -3, true, true)   \
  X(9, wrr, 'w', 'r', -4, true, true)   \
  X(10, wrc, 'w', 'c', -3, true, true)  \
  X(11, rdi, 'r', 'i', -2, true, true)  \
  X(12, rdr, 'r', 'r', -2, true, true)  \
  X(13, rdc, 'r', 'c', -2, true, true)  \
  X(14, sin, 's', 'n', 0, false, true)  \
  X(15, cos, 'c', 0, 0, false, true)    \
  X(16, exp, 'e', 'p', 0, false, true)  \
  X(17, log, 'l', 0, 0, false, true)    \
  X(18, sqt, 's', 't', 0, false, true)  \
  X(19, atn, 'a', 'n', 0, false, true)  \
  X(20, sav, 's', 'v', -1, false, true) \
  X(21, rew, 'r', 'w', -1, true, true)  \
  X(22, eof, 'e', 'f', 0, true, true)   \
  X(24, sys, 's', 's', 0, false, true)  \
  X(25, dsp, 'd', 0, -2, false, true)   \
  X(27, wbf, 'w', 'f', -2, true, true)  \
  X(28, rbf, 'r', 'f', -2, true, true)  \
  X(29, pge, 'p', 'e', 0, true, true)   \
  X(30, wrl, 'w', 'l', 0, false, false) \
  X(31, rdl, 'r', 'l', 0, false, false) \
  X(32, agc, 'a', 'c', 1, false, true)  \
  X(33, agv, 'a', 'v', 0, false, true)  \
  X(34, rnm, 'r', 'm', -2, false, true) \
  X(35, pfp, 'p', 'p', 0, false, true)  \
  X(36, fls, 'f', 0, -1, false, true)   \
  X(37, afd, 'a', 'd', -1, false, true) \
  X(38, nam, 'n', 0, 0, false, true)    \
  X(39, err, 'e', 'r', 0, false, true)  \
  X(40, ops, 'o', 's', 0, false, true)  \
  X(41, trn, 't', 'n', -1, false, true) \
  X(42, ugt, 'u', 't', -1, false, true) \
  X(43, wrx, 'w', 'x', -4, true, true)  \
  X(44, wre, 'w', 'e', -3, true, true)  \
  X(45, wrb, 'w', 'b', -3, true, true)  \
  X(46, rck, 'r', 'k', -1, false, true) \
  X(47, sck, 's', 'k', -1, false, true) \
  X(48, opm, 'o', 'm', 0, false, true)  \
  X(49, srg, 's', 'g', -1, false, true) \
  X(50, rde, 'r', 'e', -2, true, true)  \
  X(51, ufr, 'u', 'r', -1, false, true) \
  X(52, eog, 'e', 'g', 0, true, true)   \
  X(53, elm, 'e', 'm', 0, true, true)   \
  X(54, unw, 'u', 'w', -2, false, true) \
  X(55, mck, 'm', 'k', -1, false, true) \
  X(56, ick, 'i', 'k', -2, false, true) \
  X(57, vcp, 'v', 'p', -2, false, true) \
  X(58, rdo, 'r', 'o', -2, true, true)

// The standard procedures by name: Std::get, Std::new_ ... (plain integer constants).
struct Std {
  enum : uint8_t {
#define ZUVU_STDPROC_ENUM(num, name, first, third, sp_change, hook, runs) name = num,
    ZUVU_STDPROCS(ZUVU_STDPROC_ENUM)
#undef ZUVU_STDPROC_ENUM
  };
};

// opm (48): the next opn or opnf opens a program parameter, whose file is not created when
// it is missing (zuvu-pc writes it; no hand-written file has it). See runtime/files.h.
// ops (40): the next opn or opnf opens a scratch file of its own in the run's private folder,
// whatever its name, and leaves a file that is open already as it is; trn (41): rewrite, the
// file's own external file emptied for writing;
// ugt (42): the character a look took into Input's buffer goes back to the stream.
// wrx (43): a real in fixed-point notation (S1 the digits after the point, S2 the width, S3
// the real); wre (44): a real in ISO's floating-point form (S1 the width, S2 the real); wrb
// (45): a boolean as true or false (S1 the width, S2 byte 0 the value). zuvu-pc writes them;
// like wrr they report a write on Input and are followed by the console hook.
// rck (46), sck (47), srg (49): checks the instructions cannot make (runtime/value_checks.h):
// a real function's argument, a set's members against a mask, a set range within 0..63;
// rde (50): rdr as ISO reads a real, an exponent letter without digits not a number, and
// nothing but blanks and line ends up to the end an error; rdo (58): rdi read so too;
// ufr (51): a function's end, the byte on top zero when it assigned no result.
// eog (52) and elm (53): eof and eoln as ISO has them for a file being written (rewritten and not
// reset since, or Output): eof is true (1, not the 32 of eof), eoln an error.
// unw (54): the files whose variables lie from the address in S1 up to the one in S0 (nil: up to
// the heap) are closed, as the end of their block or their dispose closes them.
// mck (55): the file below a use on the stack checked for the mode that use needs
// (runtime/file_modes.h).
// ick (56): the index below the bounds lo and hi checked to lie within them, and the bounds
// popped: an index of a conformant array, whose bounds come with the array.
// vcp (57): a value conformant array's copy into the heap (runtime/heap.h): S1 the address of the
// cell holding the array's address, S0 its size in bytes; dsp frees it at the routine's end.
constexpr int kStandardProcedureCount = 59;

// The kinds of rck, on the stack above the real it checks: which operation is to take it.
enum class RealCheck : int16_t { kLn = 0, kSqrt = 1, kTrunc = 2, kRound = 3 };
// The uses of mck, on the stack above the file: what the operation after it does with it.
// kReadDone: Input's character was just read (the file is then left on the stack).
enum class FileUse : int16_t { kRead = 0, kWrite = 1, kEof = 2, kEoln = 3, kReadDone = 4 };

struct StandardProcedureInfo {
  const char* name;  // nullptr for a number no name yields
  int8_t sp_change;
  bool hook;
  bool runs;
};

// Indexed by number; a number without a row gives an entry that does not run.
const StandardProcedureInfo& standard_procedure_info(int n);

// The name of standard procedure n, or nullptr when no name yields n.
const char* standard_procedure_name(int n);

// The number that the first and third letters of a name select, or -1.
int standard_procedure_number(char first, char third);

}  // namespace zuvu
