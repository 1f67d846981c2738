// The single table of instructions: number, name, the letters by which the loader recognises it,
// its typed family, the operand form the loader reads, and whether the interpreter runs it. The
// interpreter's handlers are chosen from the number by its decode pass.
#pragma once

#include <cstdint>

namespace zuvu {

// How the loader reads the operands of an instruction line.
enum class Operands : uint8_t {
  kNone,          // nothing
  kLevelOffset,   // "%d%d": p = level, q = offset
  kOffset,        // "%d": q
  kPair,          // "%d%d": p = first, q = second
  kLevel,         // "%d": p
  kCheck,         // "%d%d" bounds: q = first (address form) or a bounds-pair cell
  kConstant,      // ldc: by the type character
  kCall,          // cup: count, then a label or a quoted external name
  kEnter,         // "%d": p, then label: q
  kReturn,        // p = type code, "%d": q
  kStandard,      // csp: the standard procedure name
  kTypedCompare,  // p = type code; "%d": q only for type code 0
  kMove,          // p = type code; "%d": q always
  kJump,          // label: q
  kTypeOnly,      // p = type code
  kLogic,         // p = type code; label: q only for type code 4
  kString,        // lca: string constant
  kOpen,          // opn: the type letter f makes it opnf
  kRem,           // p = type character, q = low 16 bits of the file position
};

// What an instruction does to the evaluation stack, in cells: a number, or a rule that reads
// the record's operands.
enum StackRule : int8_t {
  kStackCall = 100,      // cup: -(p + 5) for its mark and parameters, +1 for a function's result
  kStackExternal = 101,  // cup to an external name: -p, +1 unless the type letter is p
  kStackStandard = 102,  // csp: the standard procedure's own change (src/machine/stdprocs.h)
};

// Where execution goes after an instruction.
enum class Flow : uint8_t {
  kFalls,     // to the next
  kBranches,  // to its label or the next, with the same change either way
  kDecides,   // to its label keeping its operand, or pops it and goes to the next (andb, iorb)
  kJumps,     // to its label only
  kEnds,      // nowhere in this frame (returns, stops, raises)
};

// X(number, name, recognition, family, operand form, runs, stack, flow): one row per instruction.
// - name: the mnemonic, typed members with their type letter; spelt with a trailing _ where the
//   mnemonic is a word of C++ (not_, and_, int_, xor_), which the name's text leaves out.
// - recognition: which of a line's first three letters select the row, '?' standing for any
//   letter (or none); blanks separate several patterns; the most specific match decides. Empty
//   for rows that a line reaches otherwise: the typed members through their family's plain row,
//   cupt, cxp and opnf through the operands of cup and opn, nop not at all.
// - family: for the plain (integer) row of a typed family, the number of its `a` member; a type
//   letter other than i then selects number family + (type code - 1), m counting as a. 0: none.
// - runs: false where the interpreter reports "Illegal op code."; numbers without a row too.
// - stack: the change of sp on the way to the next instruction (a StackRule where it depends on
//   the operands); flow: where it goes (the typed and/ior members without a label fall).
#define ZUVU_OPCODES(X)                                             \
  X(0, lod, "l?d", 105, kLevelOffset, true, 1, kFalls)              \
  X(1, ldo, "ldo", 65, kOffset, true, 1, kFalls)                    \
  X(2, str, "str", 70, kLevelOffset, true, -1, kFalls)              \
  X(3, sro, "sr?", 75, kOffset, true, -1, kFalls)                   \
  X(4, lda, "lda", 0, kPair, true, 1, kFalls)                       \
  X(5, lao, "lao", 0, kOffset, true, 1, kFalls)                     \
  X(6, sto, "sto", 80, kNone, true, -2, kFalls)                     \
  X(7, ldc, "l?c", 0, kConstant, true, 1, kFalls)                   \
  X(8, lct, ".??", 0, kNone, true, 1, kFalls)                       \
  X(9, ind, "i?d", 85, kOffset, true, 0, kFalls)                    \
  X(10, inc, "i?c", 90, kOffset, true, 0, kFalls)                   \
  X(11, mst, "m?t", 0, kLevel, true, 5, kFalls)                     \
  X(12, cup, "cu?", 0, kCall, true, kStackCall, kFalls)             \
  X(13, ent, "en?", 0, kEnter, true, 0, kFalls)                     \
  X(14, ret, "r?t", 0, kReturn, true, 0, kEnds)                     \
  X(15, csp, "cs? ct?", 0, kStandard, true, kStackStandard, kFalls) \
  X(16, ixa, "i?a", 0, kOffset, true, -1, kFalls)                   \
  X(17, equ, "eq?", 0, kTypedCompare, true, -1, kFalls)             \
  X(18, neq, "ne?", 0, kTypedCompare, true, -1, kFalls)             \
  X(19, geq, "g?q", 0, kTypedCompare, true, -1, kFalls)             \
  X(20, grt, "g?t", 0, kTypedCompare, true, -1, kFalls)             \
  X(21, leq, "l?q", 0, kTypedCompare, true, -1, kFalls)             \
  X(22, les, "l?s", 0, kTypedCompare, true, -1, kFalls)             \
  X(23, ujp, "u?p", 0, kJump, true, 0, kJumps)                      \
  X(24, fjp, "f?p", 0, kJump, true, -1, kBranches)                  \
  X(25, xjp, "x?p", 0, kJump, true, -1, kJumps)                     \
  X(26, chk, "chk", 95, kCheck, true, 0, kFalls)                    \
  X(27, rng, "r?g", 0, kNone, true, -1, kFalls)                     \
  X(28, add, "ad?", 0, kTypedCompare, true, -1, kFalls)             \
  X(29, sub, "su? st?", 0, kTypedCompare, true, -1, kFalls)         \
  X(30, mpy, "m?y", 0, kTypedCompare, true, -1, kFalls)             \
  X(31, div, "d?v", 0, kTypedCompare, true, -1, kFalls)             \
  X(32, sgs, "sg?", 0, kNone, true, 0, kFalls)                      \
  X(33, flt, "f?t", 0, kNone, true, 0, kFalls)                      \
  X(34, flo, "f?o", 0, kNone, true, 0, kFalls)                      \
  X(35, trc, "t??", 0, kNone, true, 0, kFalls)                      \
  X(36, rnd, "r?d", 0, kNone, true, 0, kFalls)                      \
  X(37, ngt, "ng?", 0, kTypedCompare, true, 0, kFalls)              \
  X(38, abs, "ab?", 0, kTypedCompare, true, 0, kFalls)              \
  X(39, sqr, "sq?", 0, kTypedCompare, true, 0, kFalls)              \
  X(40, zdv, "z??", 0, kTypedCompare, true, 0, kFalls)              \
  X(41, ixb, "i?b", 0, kPair, true, 0, kFalls)                      \
  X(42, not_, "no?", 0, kTypeOnly, true, 0, kFalls)                 \
  X(43, and_, "an?", 0, kLogic, true, -1, kDecides)                 \
  X(44, ior, "i?r", 0, kLogic, true, -1, kDecides)                  \
  X(45, dif, "d?f", 0, kNone, true, -1, kFalls)                     \
  X(46, int_, "i?t", 0, kNone, true, -1, kFalls)                    \
  X(47, uni, "u?i", 0, kNone, true, -1, kFalls)                     \
  X(48, inn, "i?n", 0, kNone, true, -1, kFalls)                     \
  X(49, mod, "m?d", 0, kTypedCompare, true, -1, kFalls)             \
  X(50, odd, "od?", 0, kNone, true, 0, kFalls)                      \
  X(55, mov, "m?v", 0, kMove, true, -2, kFalls)                     \
  X(56, lca, "lca", 0, kString, true, 1, kFalls)                    \
  X(57, dec, "d?c", 100, kOffset, true, 0, kFalls)                  \
  X(58, hlt, "h??", 0, kTypeOnly, true, 0, kEnds)                   \
  X(59, ord, "or?", 0, kTypeOnly, true, 0, kFalls)                  \
  X(60, chr, "chr", 0, kNone, true, 0, kFalls)                      \
  X(61, ujc, "u?c", 0, kNone, true, 0, kEnds)                       \
  X(62, opn, "op?", 0, kOpen, true, -3, kFalls)                     \
  X(63, dlt, "d?t", 0, kNone, true, -1, kFalls)                     \
  X(64, opnf, "", 0, kOpen, true, -3, kFalls)                       \
  X(65, ldoa, "", 0, kOffset, true, 1, kFalls)                      \
  X(66, ldor, "", 0, kOffset, true, 1, kFalls)                      \
  X(67, ldos, "", 0, kOffset, true, 1, kFalls)                      \
  X(68, ldob, "", 0, kOffset, true, 1, kFalls)                      \
  X(69, ldoc, "", 0, kOffset, true, 1, kFalls)                      \
  X(70, stra, "", 0, kLevelOffset, true, -1, kFalls)                \
  X(71, strr, "", 0, kLevelOffset, true, -1, kFalls)                \
  X(72, strs, "", 0, kLevelOffset, true, -1, kFalls)                \
  X(73, strb, "", 0, kLevelOffset, true, -1, kFalls)                \
  X(74, strc, "", 0, kLevelOffset, true, -1, kFalls)                \
  X(75, sroa, "", 0, kOffset, true, -1, kFalls)                     \
  X(76, sror, "", 0, kOffset, true, -1, kFalls)                     \
  X(77, sros, "", 0, kOffset, true, -1, kFalls)                     \
  X(78, srob, "", 0, kOffset, true, -1, kFalls)                     \
  X(79, sroc, "", 0, kOffset, true, -1, kFalls)                     \
  X(80, stoa, "", 0, kNone, true, -2, kFalls)                       \
  X(81, stor, "", 0, kNone, true, -2, kFalls)                       \
  X(82, stos, "", 0, kNone, true, -2, kFalls)                       \
  X(83, stob, "", 0, kNone, true, -2, kFalls)                       \
  X(84, stoc, "", 0, kNone, true, -2, kFalls)                       \
  X(85, inda, "", 0, kOffset, true, 0, kFalls)                      \
  X(86, indr, "", 0, kOffset, true, 0, kFalls)                      \
  X(87, inds, "", 0, kOffset, true, 0, kFalls)                      \
  X(88, indb, "", 0, kOffset, true, 0, kFalls)                      \
  X(89, indc, "", 0, kOffset, true, 0, kFalls)                      \
  X(90, inca, "", 0, kOffset, true, 0, kFalls)                      \
  X(91, incr, "", 0, kOffset, true, 0, kFalls)                      \
  X(92, incs, "", 0, kOffset, false, 0, kFalls)                     \
  X(93, incb, "", 0, kOffset, true, 0, kFalls)                      \
  X(94, incc, "", 0, kOffset, true, 0, kFalls)                      \
  X(95, chka, "", 0, kCheck, true, 0, kFalls)                       \
  X(96, chkr, "", 0, kCheck, false, 0, kFalls)                      \
  X(97, chks, "", 0, kCheck, false, 0, kFalls)                      \
  X(98, chkb, "", 0, kCheck, false, 0, kFalls)                      \
  X(99, chkc, "", 0, kCheck, true, 0, kFalls)                       \
  X(100, deca, "", 0, kOffset, true, 0, kFalls)                     \
  X(101, decr, "", 0, kOffset, true, 0, kFalls)                     \
  X(102, decs, "", 0, kOffset, false, 0, kFalls)                    \
  X(103, decb, "", 0, kOffset, true, 0, kFalls)                     \
  X(104, decc, "", 0, kOffset, true, 0, kFalls)                     \
  X(105, loda, "", 0, kLevelOffset, true, 1, kFalls)                \
  X(106, lodr, "", 0, kLevelOffset, true, 1, kFalls)                \
  X(107, lods, "", 0, kLevelOffset, true, 1, kFalls)                \
  X(108, lodb, "", 0, kLevelOffset, true, 1, kFalls)                \
  X(109, lodc, "", 0, kLevelOffset, true, 1, kFalls)                \
  X(120, xor_, "x?r", 0, kLogic, true, -1, kFalls)                  \
  X(121, shr, "sh?", 0, kNone, true, -1, kFalls)                    \
  X(122, shl, "shl", 0, kNone, true, -1, kFalls)                    \
  X(124, pmv, "p??", 0, kOffset, true, -2, kFalls)                  \
  X(125, nop, "", 0, kNone, true, 0, kFalls)                        \
  X(131, cxp, "", 0, kCall, true, kStackExternal, kFalls)           \
  X(133, arg, "ar?", 0, kTypeOnly, true, 0, kFalls)                 \
  X(134, cupt, "", 0, kCall, true, kStackCall, kFalls)              \
  X(150, udf, "u?f", 0, kOffset, true, -1, kFalls)                  \
  X(151, udo, "u?o", 0, kOffset, true, 0, kFalls)                   \
  X(152, udl, "u?l", 0, kLevelOffset, true, 0, kFalls)              \
  X(170, rem, "r?m", 0, kRem, true, 0, kFalls)

// The opcodes by name: Op::lod, Op::loda, Op::not_ ... (plain integer constants).
struct Op {
  enum : uint8_t {
#define ZUVU_OPCODE_ENUM(num, name, recognition, family, form, runs, stack, flow) name = num,
    ZUVU_OPCODES(ZUVU_OPCODE_ENUM)
#undef ZUVU_OPCODE_ENUM
  };
};

struct OpcodeInfo {
  const char* name;  // nullptr for a number without a row
  const char* recognition;
  uint8_t family;
  Operands operands;
  bool runs;  // false where the interpreter reports "Illegal op code."
  int8_t stack;
  Flow flow;
};

// Indexed by opcode number 0..255.
const OpcodeInfo& opcode_info(int op);

// The opcode that a line's first three letters select (before a type letter picks a member of
// a typed family), or -1 for none. A letter the line does not have is 0.
int opcode_by_letters(char first, char second, char third);

}  // namespace zuvu
