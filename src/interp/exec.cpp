// The execution loop: fetch the record at pc, advance pc, one indirect jump to the handler.
//
// The hot registers (pc, sp, mp, ep), the memory base and the current record live in locals;
// they are written back into the Machine before anything that reads them (a service, the error
// report, the end of the run) and reloaded afterwards, since services move sp and friends.
// The loop runs on a copy of the code with one sentinel record past address 2000, so falling
// off the end needs no test per instruction; instructions that set pc test the new value.
#include "interp/exec.h"

#include <cmath>
#include <cstdio>

#include "debugger/debugger.h"
#include "engine/engine.h"
#include "interp/ops.h"
#include "machine/opcodes.h"
#include "process/settings.h"
#include "process/signals.h"
#include "process/stop.h"
#include "runtime/error_report.h"
#include "runtime/external.h"
#include "runtime/files.h"
#include "runtime/state.h"
#include "runtime/stdprocs.h"

namespace zuvu {

namespace {

using namespace ops;

constexpr int kLastAddress = kCodeRecords - 1;  // 2000
constexpr uint8_t kSentinelOp = 255;            // an illegal number: its handler sees the end

// Integer div or mod by zero, or of -32768 by -1, that got past zdv: the program's streams are
// flushed and closed first so that nothing it wrote is lost, then the process stops.
[[noreturn]] void divide_error(State& st) {
  close_all_files(st);
  std::fputs("Divide error\r\n", stderr);
  std::fflush(stderr);
  stop_process(3);
}

inline bool divide_faults(int left, int right) {
  return right == 0 || (left == -32768 && right == -1);
}

inline int p_of(uint32_t record) {
  return static_cast<uint8_t>(record >> 8);
}
inline int q_of(uint32_t record) {
  return static_cast<int16_t>(record >> 16);
}

// The static-link walk: level 0 is mp without reading the store.
inline int16_t outer(const uint8_t* mem, int16_t mp, int level) {
  int16_t x = mp;
  for (int i = 0; i < level; ++i) x = rd16(mem, cell(x + 1));
  return x;
}

enum Relation { kEqu, kNeq, kGeq, kGrt, kLeq, kLes };

template <Relation R, typename T>
inline bool holds(T left, T right) {
  switch (R) {
    case kEqu: return left == right;
    case kNeq: return left != right;
    case kGeq: return left >= right;
    case kGrt: return left > right;
    case kLeq: return left <= right;
    case kLes: return left < right;
  }
  return false;
}

// The messages of comparisons that have no meaning for a type; nullptr where it has one.
template <Relation R>
constexpr const char* compare_error(int p) {
  switch (R) {
    case kGeq:
      return p == kTypeAddress || p == kTypeBoolean ? "Pointer or Boolean comparison error: >="
                                                    : nullptr;
    case kGrt:
      return p == kTypeAddress || p == kTypeSet || p == kTypeBoolean
                 ? "Pointer, set, or Boolean comparison error: >"
                 : nullptr;
    case kLeq: return p == kTypeAddress ? "Pointer comparison error: <= ." : nullptr;
    case kLes:
      return p == kTypeAddress || p == kTypeSet || p == kTypeBoolean
                 ? "Pointer, set, or logical comparison error: <"
                 : nullptr;
    default: return nullptr;
  }
}

// One typed comparison after the pop: left in the top at `l`, right in the cell above at `r`.
// Writes B0 of the top, or returns the error message and writes nothing.
template <Relation R>
inline const char* compare(uint8_t* mem, uint16_t l, uint16_t r, int p, int q) {
  if (const char* error = compare_error<R>(p)) return error;
  bool result;
  switch (p) {
    case kTypeMulti:
      result = holds<R>(compare_bytes(mem, target(mem, l), target(mem, r), q), 0);
      break;
    case kTypeAddress: {  // only equality is left here
      uint32_t a, b;
      std::memcpy(&a, mem + l, 4);
      std::memcpy(&b, mem + r, 4);
      result = holds<R>(a, b);
      break;
    }
    case kTypeReal: result = holds<R>(rdr(mem, l), rdr(mem, r)); break;
    case kTypeSet: {
      uint64_t a = rd64(mem, l), b = rd64(mem, r);
      if (R == kGeq) {
        result = (b & ~a) == 0;
      } else if (R == kLeq) {
        result = (a & ~b) == 0;
      } else {
        result = holds<R>(a, b);
      }
      break;
    }
    case kTypeBoolean: {
      // Byte rules that are equality, inequality and implication on 0 and 1.
      uint8_t a = mem[l], b = mem[r];
      if (R == kEqu) {
        mem[l] = b != 0 ? a : a == 0;
      } else if (R == kNeq) {
        mem[l] = b != 0 ? a == 0 : a;
      } else {
        mem[l] = a == 0 ? 1 : b;
      }
      return nullptr;
    }
    case kTypeChar: result = holds<R>(mem[l], mem[r]); break;
    case kTypeInteger: result = holds<R>(rd16(mem, l), rd16(mem, r)); break;
    default: return nullptr;  // only the pop
  }
  mem[l] = result;
  return nullptr;
}

template <bool kCounted>
long execute(State& st, long limit, StepHook hook, void* hook_data) {
  Machine& m = st.machine;
  uint8_t* const mem = m.mem;

  Instruction code[kCodeRecords + 1];
  std::memcpy(code, m.code, sizeof m.code);
  code[kCodeRecords] = Instruction{kSentinelOp, 0, 0};

  // Computed-goto table, filled from the opcode table: numbers without a row, and rows whose
  // handler is `illegal`, land on the illegal-opcode handler.
  const void* table[256];
  for (const void*& entry : table) entry = &&L_illegal;
#define ZUVU_HANDLER_ENTRY(num, name, form, handler) table[num] = &&L_##handler;
  ZUVU_OPCODES(ZUVU_HANDLER_ENTRY)
#undef ZUVU_HANDLER_ENTRY

  int16_t pc = m.pc, sp = m.sp, mp = m.mp, ep = m.ep;
  bool debugging = st.settings.debugging;
  uint32_t cur = 0;  // the current record: op in bits 0-7, p in 8-15, q in 16-31
  long count = 0;
  const char* message = nullptr;

#define SAVE()                             \
  do {                                     \
    enter_service();                       \
    m.pc = pc;                             \
    m.sp = sp;                             \
    m.mp = mp;                             \
    m.ep = ep;                             \
    m.op = static_cast<uint8_t>(cur);      \
    m.p = static_cast<uint8_t>(cur >> 8);  \
    m.q = static_cast<int16_t>(cur >> 16); \
  } while (0)
#define RELOAD()                       \
  do {                                 \
    leave_service();                   \
    pc = m.pc;                         \
    sp = m.sp;                         \
    mp = m.mp;                         \
    ep = m.ep;                         \
    debugging = st.settings.debugging; \
  } while (0)
#define NEXT()                                \
  do {                                        \
    if (kCounted) {                           \
      if (count >= limit) goto leave;         \
      ++count;                                \
      if (hook) hook(hook_data, pc);          \
    }                                         \
    std::memcpy(&cur, &code[pc], sizeof cur); \
    ++pc;                                     \
    goto* table[cur & 0xff];                  \
  } while (0)
  // After anything that set pc to an arbitrary value.
#define CHECKED_NEXT()                                           \
  do {                                                           \
    if (static_cast<uint16_t>(pc) > kLastAddress) goto off_code; \
    NEXT();                                                      \
  } while (0)
#define JUMP(to)                   \
  do {                             \
    pc = static_cast<int16_t>(to); \
    CHECKED_NEXT();                \
  } while (0)
#define RAISE(text)   \
  do {                \
    message = (text); \
    goto raise;       \
  } while (0)
  // Calls a service with the registers current, then picks up what it changed.
#define SERVICE(call) \
  do {                \
    SAVE();           \
    call;             \
    RELOAD();         \
  } while (0)

#define P p_of(cur)
#define Q q_of(cur)
#define TOP cell(sp)
#define BELOW cell(sp - 1)

  stop_zone = kZoneLoop;
  NEXT();

  // ---- Loads and stores (typed families: width 2 integer, 4 address, 8 real or set, 1 byte;
  // the direct forms count q in words for the word-sized kinds and in bytes for the others).
#define SCALE(width) ((width) == 1 ? 1 : 2)
#define LOAD_LOCAL(label, width)                                                    \
  L_##label : {                                                                     \
    uint16_t a = static_cast<uint16_t>(cell(outer(mem, mp, P)) + SCALE(width) * Q); \
    ++sp;                                                                           \
    copy<width>(mem, TOP, a);                                                       \
    NEXT();                                                                         \
  }
#define LOAD_GLOBAL(label, width)                                   \
  L_##label : {                                                     \
    ++sp;                                                           \
    copy<width>(mem, TOP, static_cast<uint16_t>(SCALE(width) * Q)); \
    NEXT();                                                         \
  }
#define STORE_LOCAL(label, width)                                                   \
  L_##label : {                                                                     \
    uint16_t a = static_cast<uint16_t>(cell(outer(mem, mp, P)) + SCALE(width) * Q); \
    copy<width>(mem, a, TOP);                                                       \
    --sp;                                                                           \
    NEXT();                                                                         \
  }
#define STORE_GLOBAL(label, width)                                  \
  L_##label : {                                                     \
    copy<width>(mem, static_cast<uint16_t>(SCALE(width) * Q), TOP); \
    --sp;                                                           \
    NEXT();                                                         \
  }
  // Through an address: word-sized kinds round the byte offset down to even.
#define STORE_INDIRECT(label, width)                                             \
  L_##label : {                                                                  \
    uint16_t a = (width) == 1 ? target(mem, BELOW) : even_target(mem, BELOW, 0); \
    copy<width>(mem, a, TOP);                                                    \
    sp -= 2;                                                                     \
    NEXT();                                                                      \
  }
#define LOAD_INDIRECT(label, width)                                                            \
  L_##label : {                                                                                \
    uint16_t a =                                                                               \
        (width) == 1 ? static_cast<uint16_t>(target(mem, TOP) + Q) : even_target(mem, TOP, Q); \
    copy<width>(mem, TOP, a);                                                                  \
    NEXT();                                                                                    \
  }
#define FAMILY(macro, stem)                                                                      \
  macro(stem##_i, 2) macro(stem##_a, 4) macro(stem##_r, 8) macro(stem##_s, 8) macro(stem##_b, 1) \
      macro(stem##_c, 1)

  FAMILY(LOAD_LOCAL, lod)
  FAMILY(LOAD_GLOBAL, ldo)
  FAMILY(STORE_LOCAL, str)
  FAMILY(STORE_GLOBAL, sro)
  FAMILY(STORE_INDIRECT, sto)
  FAMILY(LOAD_INDIRECT, ind)

  // Increment and decrement: on word 0 whatever the kind, except the `r` forms, which move
  // the byte offset of an address.
#define ADJUST(label, word, sign)                         \
  L_##label : {                                           \
    uint16_t a = static_cast<uint16_t>(TOP + 2 * (word)); \
    wr16(mem, a, rd16(mem, a) sign Q);                    \
    NEXT();                                               \
  }
  ADJUST(inc_i, 0, +)
  ADJUST(inc_a, 0, +)
  ADJUST(inc_r, 1, +)
  ADJUST(inc_b, 0, +)
  ADJUST(inc_c, 0, +)
  ADJUST(dec_i, 0, -)
  ADJUST(dec_a, 0, -)
  ADJUST(dec_r, 1, -)
  ADJUST(dec_b, 0, -)
  ADJUST(dec_c, 0, -)

L_lda:
  ++sp;
  wr16(mem, TOP, outer(mem, mp, P));
  wr16(mem, TOP + 2, Q);
  NEXT();
L_lao:
  ++sp;
  wr16(mem, TOP, 0);
  wr16(mem, TOP + 2, Q);
  NEXT();
L_lca:
  ++sp;
  wr16(mem, TOP, Q);
  wr16(mem, TOP + 2, 0);
  NEXT();
L_ldc:
  ++sp;
  switch (P) {
    case kTypeBoolean: mem[TOP] = Q == 1; break;
    case kTypeChar: mem[TOP] = static_cast<uint8_t>(Q); break;
    case kTypeInteger: wr16(mem, TOP, Q); break;
    default: std::memset(mem + TOP, 0, 4); break;  // nil: both words of the address
  }
  NEXT();
L_lct:
  switch (P) {
    case kTypeReal:
    case kTypeSet:
      ++sp;
      copy<8>(mem, TOP, cell(Q));
      break;
    case kTypeInteger:
      ++sp;
      copy<4>(mem, TOP, cell(Q));
      break;
    default: break;
  }
  NEXT();

  // ---- Integer and real arithmetic: p = 6 is integer on word 0, any other p is real.
#define ARITH(label, expr_int, expr_real)               \
  L_##label : {                                         \
    --sp;                                               \
    uint16_t l = TOP, r = static_cast<uint16_t>(l + 8); \
    if (P == kTypeInteger) {                            \
      int a = rd16(mem, l), b = rd16(mem, r);           \
      wr16(mem, l, expr_int);                           \
    } else {                                            \
      double a = rdr(mem, l), b = rdr(mem, r);          \
      wrr(mem, l, expr_real);                           \
    }                                                   \
    NEXT();                                             \
  }
  ARITH(add, a + b, a + b)
  ARITH(sub, a - b, a - b)
  ARITH(mpy, a * b, a * b)

L_div : {
  --sp;
  uint16_t l = TOP, r = static_cast<uint16_t>(l + 8);
  if (P == kTypeInteger) {
    int a = rd16(mem, l), b = rd16(mem, r);
    if (divide_faults(a, b)) [[unlikely]] {
      SAVE();
      divide_error(st);
    }
    wr16(mem, l, a / b);
  } else {
    wrr(mem, l, rdr(mem, l) / rdr(mem, r));
  }
  NEXT();
}
L_mod : {
  --sp;
  uint16_t l = TOP, r = static_cast<uint16_t>(l + 8);
  int a = rd16(mem, l), b = rd16(mem, r);
  if (divide_faults(a, b)) [[unlikely]] {
    SAVE();
    divide_error(st);
  }
  wr16(mem, l, a % b);
  NEXT();
}

#define UNARY(label, expr_int, expr_real) \
  L_##label : {                           \
    if (P == kTypeInteger) {              \
      int a = rd16(mem, TOP);             \
      wr16(mem, TOP, expr_int);           \
    } else {                              \
      double a = rdr(mem, TOP);           \
      wrr(mem, TOP, expr_real);           \
    }                                     \
    NEXT();                               \
  }
  UNARY(ngt, -a, -a)
  UNARY(abs, a < 0 ? -a : a, std::fabs(a))
  UNARY(sqr, a * a, a * a)

L_zdv : {
  bool zero = P == kTypeInteger ? rd16(mem, TOP) == 0 : rdr(mem, TOP) == 0.0;
  if (zero) [[unlikely]] {
    SAVE();
    std::printf("\nAttempted %s division by zero.\n", P == kTypeInteger ? "integer" : "real");
    RAISE("Fatal error.");
  }
  NEXT();
}

L_flt:
  wrr(mem, TOP, rd16(mem, TOP));
  NEXT();
L_flo:
  wrr(mem, BELOW, rd16(mem, BELOW));
  NEXT();
L_trc:
  wr16(mem, TOP, truncate(rdr(mem, TOP)));
  NEXT();
L_rnd:
  wr16(mem, TOP, round(rdr(mem, TOP)));
  NEXT();
L_odd:
  wr16(mem, TOP, rd16(mem, TOP) & 1);
  NEXT();
L_ord:
L_chr:
  wr16(mem, TOP, rd16(mem, TOP) & 255);
  NEXT();

  // ---- Logic: p = 4 is boolean on byte 0 (and/ior short-circuit), any other p is bitwise.
L_lnot:
  if (P == kTypeBoolean) {
    mem[TOP] = mem[TOP] == 0;
  } else {
    wr16(mem, TOP, ~rd16(mem, TOP));
  }
  NEXT();
L_land:
  if (P == kTypeBoolean) {
    if (mem[TOP] == 0) JUMP(Q);  // false: leave it and skip the right operand
    --sp;
  } else {
    --sp;
    wr16(mem, TOP, rd16(mem, TOP) & rd16(mem, TOP + 8));
  }
  NEXT();
L_lior:
  if (P == kTypeBoolean) {
    if (mem[TOP] != 0) JUMP(Q);  // true: leave it and skip the right operand
    --sp;
  } else {
    --sp;
    wr16(mem, TOP, rd16(mem, TOP) | rd16(mem, TOP + 8));
  }
  NEXT();
L_lxor:
  --sp;
  if (P == kTypeBoolean) {
    if (mem[static_cast<uint16_t>(TOP + 8)] != 0) mem[TOP] = mem[TOP] == 0;
  } else {
    wr16(mem, TOP, rd16(mem, TOP) ^ rd16(mem, TOP + 8));
  }
  NEXT();
L_shr:
  --sp;
  wr16(mem, TOP, shift_right(rd16(mem, TOP), mem[static_cast<uint16_t>(TOP + 8)]));
  NEXT();
L_shl:
  --sp;
  wr16(mem, TOP, shift_left(rd16(mem, TOP), mem[static_cast<uint16_t>(TOP + 8)]));
  NEXT();

  // ---- Comparisons: pop, then B0 of the left operand becomes the result.
  // Integers take a direct path; the other type codes go through the general comparison.
#define COMPARE(label, relation)                                                      \
  L_##label : {                                                                       \
    --sp;                                                                             \
    uint16_t l = TOP, r = static_cast<uint16_t>(l + 8);                               \
    if (P == kTypeInteger) [[likely]] {                                               \
      mem[l] = holds<relation>(rd16(mem, l), rd16(mem, r));                           \
    } else if (const char* error = compare<relation>(mem, l, r, P, Q)) [[unlikely]] { \
      RAISE(error);                                                                   \
    }                                                                                 \
    NEXT();                                                                           \
  }
  COMPARE(equ, kEqu)
  COMPARE(neq, kNeq)
  COMPARE(geq, kGeq)
  COMPARE(grt, kGrt)
  COMPARE(leq, kLeq)
  COMPARE(les, kLes)

  // ---- Range checks: the value stays; q names a bounds pair, lower bound in cell q - 1.
L_chk_i : {
  int v = rd16(mem, TOP);
  if (v < rd16(mem, cell(Q - 1)) || v > rd16(mem, cell(Q))) [[unlikely]]
    RAISE("Integer value out of range.");
  NEXT();
}
L_chk_c : {
  int v = mem[TOP];
  if (v < mem[cell(Q - 1)] || v > mem[cell(Q)]) [[unlikely]]
    RAISE("Boolean or char value out of range.");
  NEXT();
}
L_chk_a : {
  int c = rd16(mem, TOP);
  unsigned o = static_cast<uint16_t>(rd16(mem, TOP + 2));
  if (static_cast<uint16_t>(c + (o >> 3)) > 32767 || (c == 0 && o == 0)) [[unlikely]]
    RAISE("Pointer out of range.");
  NEXT();
}

  // ---- Jumps, calls and returns.
L_ujp:
  JUMP(Q);
L_fjp:
  --sp;
  if (mem[static_cast<uint16_t>(TOP + 8)] == 0) JUMP(Q);
  NEXT();
L_xjp : {
  int index = rd16(mem, TOP);
  --sp;
  JUMP(index + Q);  // not checked against the case table: ujc is there for that
}
L_ujc:
  RAISE("Incorrect index in case statement.");
L_mst:
  wr16(mem, cell(sp + 2), outer(mem, mp, P));
  wr16(mem, cell(sp + 3), mp);
  wr16(mem, cell(sp + 4), ep);
  sp += 5;
  NEXT();
L_cup:
  mp = static_cast<int16_t>(sp - (P + 4));
  wr16(mem, cell(mp + 4), pc);
  if (debugging) [[unlikely]]
    st.engine.note_call();
  JUMP(Q);
L_cupt:
  if (debugging) [[unlikely]]
    st.engine.note_call();
  JUMP(Q);
L_ent:
  switch (P) {
    case 0:
      sp = static_cast<int16_t>(mp + Q);
      if (sp > m.np) [[unlikely]]
        RAISE("SP store overflow.");
      break;
    case 1:
      ep = static_cast<int16_t>(sp + Q);
      if (ep > m.np) [[unlikely]]
        RAISE("EP store overflow.");
      break;
    case 2: sp = static_cast<int16_t>(mp + Q); break;
    case 3: ep = static_cast<int16_t>(sp + Q); break;
    default: break;
  }
  NEXT();
L_ret : {
  pc = rd16(mem, cell(mp + 4));
  if (Q == 59) CHECKED_NEXT();  // the frame stays: only the jump back
  sp = P == kTypeProcedure ? static_cast<int16_t>(mp - 1) : mp;
  ep = rd16(mem, cell(mp + 3));
  mp = rd16(mem, cell(mp + 2));
  if (debugging && Q != 44) [[unlikely]]
    st.engine.note_return();
  CHECKED_NEXT();
}
L_hlt:
  if (debugging) SERVICE(halt_screen());
  SAVE();
  stop_process(P == kTypeInteger ? rd16(mem, TOP) : 0);
L_rem:
  if (debugging) [[unlikely]] {
    SERVICE(line_hook(st, static_cast<int16_t>(Q)));
    CHECKED_NEXT();
  }
  NEXT();
L_nop:
  NEXT();

  // ---- Services.
L_csp:
  SERVICE(call_standard_procedure(st));
  // A standard real function passed as a functional parameter also leaves its result in the
  // frame's result cell.
  if (P == 1) copy<8>(mem, cell(mp), TOP);
  CHECKED_NEXT();
L_cxp:
  sp = static_cast<int16_t>(sp - (P >> 4));
  SERVICE(external_call(st, P & 15, P >> 4, static_cast<int16_t>(Q)));
  CHECKED_NEXT();
L_arg:
  if (m.kinds_top + 1 >= kKindsListSize) [[unlikely]]
    RAISE("External argument list overflow.");
  m.kinds[++m.kinds_top] = static_cast<uint8_t>(P);
  NEXT();
L_opn:
L_opnf : {
  // The register p shows the file kind, also in a report raised by the open.
  int kind = (cur & 0xff) == kOpOpnf ? kTypeBinary : kTypeText;
  cur = (cur & ~uint32_t{0xff00}) | static_cast<uint32_t>(kind) << 8;
  uint16_t key = target(mem, TOP);
  int name_cell = rd16(mem, BELOW), name_offset = rd16(mem, BELOW + 2);
  int element_size = rd16(mem, cell(sp - 2));
  sp -= 3;
  SERVICE(open_file(st, key, kind, name_cell, name_offset, element_size));
  CHECKED_NEXT();
}
L_dlt:
  SERVICE(close_file(st, target(mem, TOP)));
  --sp;
  CHECKED_NEXT();

  // ---- Arrays, sets and moves.
L_ixa : {
  int index = rd16(mem, TOP);
  --sp;
  uint16_t a = static_cast<uint16_t>(TOP + 2);
  wr16(mem, a,
       static_cast<int>(static_cast<unsigned>(rd16(mem, a)) +
                        static_cast<unsigned>(index) * static_cast<unsigned>(Q)));
  NEXT();
}
L_ixb : {
  uint16_t d = cell(outer(mem, mp, P) + (static_cast<uint16_t>(Q) >> 3));
  unsigned index = static_cast<unsigned>(rd16(mem, TOP));
  unsigned low = static_cast<unsigned>(rd16(mem, static_cast<uint16_t>(d + 8)));
  unsigned size = static_cast<unsigned>(rd16(mem, static_cast<uint16_t>(d + 24)));
  unsigned base = static_cast<unsigned>(rd16(mem, static_cast<uint16_t>(d + 2)));
  wr16(mem, TOP + 2, static_cast<int>((index - low) * size + base));
  wr16(mem, TOP, rd16(mem, d));
  NEXT();
}
L_sgs:
  wr64(mem, TOP, singleton(rd16(mem, TOP)));
  NEXT();
L_rng : {
  int hi = rd16(mem, TOP);
  --sp;
  wr64(mem, TOP, range(rd16(mem, TOP), hi));
  NEXT();
}
L_uni:
  --sp;
  wr64(mem, TOP, rd64(mem, TOP) | rd64(mem, TOP + 8));
  NEXT();
L_sint:
  --sp;
  wr64(mem, TOP, rd64(mem, TOP) & rd64(mem, TOP + 8));
  NEXT();
L_dif:
  --sp;
  wr64(mem, TOP, rd64(mem, TOP) & ~rd64(mem, TOP + 8));
  NEXT();
L_inn : {
  --sp;
  int e = rd16(mem, TOP);
  mem[TOP] = (rd64(mem, TOP + 8) & singleton(e)) != 0;
  NEXT();
}
L_mov : {
  // p = 0 moves from the start of the source's cell, ignoring its offset.
  uint16_t src = P == kTypeMulti ? cell(rd16(mem, TOP)) : target(mem, TOP);
  move_bytes(mem, target(mem, BELOW), src, Q);
  sp -= 2;
  NEXT();
}
L_pmv:
  move_bytes(mem, target(mem, TOP), target(mem, BELOW), Q);
  sp -= 2;
  NEXT();

  // ---- The illegal-opcode handler, which also meets the sentinel past the last record.
L_illegal:
  if (pc > kCodeRecords) {
    pc = kCodeRecords;
    if (kCounted) --count;  // the sentinel is no instruction
    goto leave;
  }
  RAISE("Illegal op code.");

raise:
  SERVICE(runtime_error(st, message));
  CHECKED_NEXT();

off_code:
  if (pc > kLastAddress) goto leave;
  // A jump below address 0: no record to go on with, whatever the countdown.
  ++pc;  // as if the record at pc had been fetched, so the report shows its index
  SAVE();
  runtime_error(st, "Illegal op code.");
  stop_process(1);

leave:
  stop_zone = kZoneOutside;
  m.pc = pc;
  m.sp = sp;
  m.mp = mp;
  m.ep = ep;
  return count;

#undef SAVE
#undef RELOAD
#undef NEXT
#undef CHECKED_NEXT
#undef JUMP
#undef RAISE
#undef SERVICE
#undef P
#undef Q
#undef TOP
#undef BELOW
#undef SCALE
#undef LOAD_LOCAL
#undef LOAD_GLOBAL
#undef STORE_LOCAL
#undef STORE_GLOBAL
#undef STORE_INDIRECT
#undef LOAD_INDIRECT
#undef FAMILY
#undef ADJUST
#undef ARITH
#undef UNARY
#undef COMPARE
}

}  // namespace

void run(State& st) {
  execute<false>(st, 0, nullptr, nullptr);
}

long run_counted(State& st, long limit, StepHook hook, void* hook_data) {
  return execute<true>(st, limit, hook, hook_data);
}

}  // namespace zuvu
