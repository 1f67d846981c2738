// The single table of instructions: number, name (typed members with their type letter), the
// operand form the loader reads, and the interpreter's handler.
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

// X(number, name, operand form, handler). Rows the interpreter has no operation for use the
// handler `illegal`; numbers without a row are illegal too.
#define ZUVU_OPCODES(X)                     \
  X(0, "lod", kLevelOffset, lod_i)          \
  X(1, "ldo", kOffset, ldo_i)               \
  X(2, "str", kLevelOffset, str_i)          \
  X(3, "sro", kOffset, sro_i)               \
  X(4, "lda", kPair, lda)                   \
  X(5, "lao", kOffset, lao)                 \
  X(6, "sto", kNone, sto_i)                 \
  X(7, "ldc", kConstant, ldc)               \
  X(8, "lct", kNone, lct)                   \
  X(9, "ind", kOffset, ind_i)               \
  X(10, "inc", kOffset, inc_i)              \
  X(11, "mst", kLevel, mst)                 \
  X(12, "cup", kCall, cup)                  \
  X(13, "ent", kEnter, ent)                 \
  X(14, "ret", kReturn, ret)                \
  X(15, "csp", kStandard, csp)              \
  X(16, "ixa", kOffset, ixa)                \
  X(17, "equ", kTypedCompare, equ)          \
  X(18, "neq", kTypedCompare, neq)          \
  X(19, "geq", kTypedCompare, geq)          \
  X(20, "grt", kTypedCompare, grt)          \
  X(21, "leq", kTypedCompare, leq)          \
  X(22, "les", kTypedCompare, les)          \
  X(23, "ujp", kJump, ujp)                  \
  X(24, "fjp", kJump, fjp)                  \
  X(25, "xjp", kJump, xjp)                  \
  X(26, "chk", kCheck, chk_i)               \
  X(27, "rng", kNone, rng)                  \
  X(28, "add", kTypedCompare, add)          \
  X(29, "sub", kTypedCompare, sub)          \
  X(30, "mpy", kTypedCompare, mpy)          \
  X(31, "div", kTypedCompare, div)          \
  X(32, "sgs", kNone, sgs)                  \
  X(33, "flt", kNone, flt)                  \
  X(34, "flo", kNone, flo)                  \
  X(35, "trc", kNone, trc)                  \
  X(36, "rnd", kNone, rnd)                  \
  X(37, "ngt", kTypedCompare, ngt)          \
  X(38, "abs", kTypedCompare, abs)          \
  X(39, "sqr", kTypedCompare, sqr)          \
  X(40, "zdv", kTypedCompare, zdv)          \
  X(41, "ixb", kPair, ixb)                  \
  X(42, "not", kTypeOnly, lnot)             \
  X(43, "and", kLogic, land)                \
  X(44, "ior", kLogic, lior)                \
  X(45, "dif", kNone, dif)                  \
  X(46, "int", kNone, sint)                 \
  X(47, "uni", kNone, uni)                  \
  X(48, "inn", kNone, inn)                  \
  X(49, "mod", kTypedCompare, mod)          \
  X(50, "odd", kNone, odd)                  \
  X(55, "mov", kMove, mov)                  \
  X(56, "lca", kString, lca)                \
  X(57, "dec", kOffset, dec_i)              \
  X(58, "hlt", kTypeOnly, hlt)              \
  X(59, "ord", kTypeOnly, ord)              \
  X(60, "chr", kNone, chr)                  \
  X(61, "ujc", kNone, ujc)                  \
  X(62, "opn", kOpen, opn)                  \
  X(63, "dlt", kNone, dlt)                  \
  X(64, "opnf", kOpen, opnf)                \
  X(65, "ldoa", kOffset, ldo_a)             \
  X(66, "ldor", kOffset, ldo_r)             \
  X(67, "ldos", kOffset, ldo_s)             \
  X(68, "ldob", kOffset, ldo_b)             \
  X(69, "ldoc", kOffset, ldo_c)             \
  X(70, "stra", kLevelOffset, str_a)        \
  X(71, "strr", kLevelOffset, str_r)        \
  X(72, "strs", kLevelOffset, str_s)        \
  X(73, "strb", kLevelOffset, str_b)        \
  X(74, "strc", kLevelOffset, str_c)        \
  X(75, "sroa", kOffset, sro_a)             \
  X(76, "sror", kOffset, sro_r)             \
  X(77, "sros", kOffset, sro_s)             \
  X(78, "srob", kOffset, sro_b)             \
  X(79, "sroc", kOffset, sro_c)             \
  X(80, "stoa", kNone, sto_a)               \
  X(81, "stor", kNone, sto_r)               \
  X(82, "stos", kNone, sto_s)               \
  X(83, "stob", kNone, sto_b)               \
  X(84, "stoc", kNone, sto_c)               \
  X(85, "inda", kOffset, ind_a)             \
  X(86, "indr", kOffset, ind_r)             \
  X(87, "inds", kOffset, ind_s)             \
  X(88, "indb", kOffset, ind_b)             \
  X(89, "indc", kOffset, ind_c)             \
  X(90, "inca", kOffset, inc_a)             \
  X(91, "incr", kOffset, inc_r)             \
  X(92, "incs", kOffset, illegal)           \
  X(93, "incb", kOffset, inc_b)             \
  X(94, "incc", kOffset, inc_c)             \
  X(95, "chka", kCheck, chk_a)              \
  X(96, "chkr", kCheck, illegal)            \
  X(97, "chks", kCheck, illegal)            \
  X(98, "chkb", kCheck, illegal)            \
  X(99, "chkc", kCheck, chk_c)              \
  X(100, "deca", kOffset, dec_a)            \
  X(101, "decr", kOffset, dec_r)            \
  X(102, "decs", kOffset, illegal)          \
  X(103, "decb", kOffset, dec_b)            \
  X(104, "decc", kOffset, dec_c)            \
  X(105, "loda", kLevelOffset, lod_a)       \
  X(106, "lodr", kLevelOffset, lod_r)       \
  X(107, "lods", kLevelOffset, lod_s)       \
  X(108, "lodb", kLevelOffset, lod_b)       \
  X(109, "lodc", kLevelOffset, lod_c)       \
  X(120, "xor", kLogic, lxor)               \
  X(121, "shr", kNone, shr)                 \
  X(122, "shl", kNone, shl)                 \
  X(124, "pmv", kOffset, pmv)               \
  X(125, "nop", kNone, nop)                 \
  X(131, "cxp", kCall, cxp)                 \
  X(133, "arg", kTypeOnly, arg)             \
  X(134, "cupt", kCall, cupt)               \
  X(170, "rem", kRem, rem)

enum Opcode : uint8_t {
#define ZUVU_OPCODE_ENUM(num, name, form, handler) kOp_##handler##_##num = num,
  ZUVU_OPCODES(ZUVU_OPCODE_ENUM)
#undef ZUVU_OPCODE_ENUM
};

struct OpcodeInfo {
  const char* name;  // nullptr for a number without a row
  Operands operands;
  bool runs;         // false where the interpreter reports "Illegal op code."
};

// Indexed by opcode number 0..255.
const OpcodeInfo& opcode_info(int op);

// Opcodes by role, for the loader's conversions.
constexpr uint8_t kOpLdc = 7, kOpLct = 8, kOpCup = 12, kOpCsp = 15, kOpChkA = 95, kOpOpn = 62,
                  kOpOpnf = 64, kOpLca = 56, kOpCxp = 131, kOpCupt = 134, kOpRem = 170;

}  // namespace zuvu
