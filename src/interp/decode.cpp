#include "interp/decode.h"

#include <iterator>

#include "machine/opcodes.h"

namespace zuvu {

namespace {

using H = Handler;

struct Plain {
  H handler;
  int a = 0;
  int b = 0;
  int p = 0;
  int spare = 0;
};

// Direct loads and stores count q in words for the word-sized kinds, in bytes for the others.
int scaled(int q, int width) {
  return width == 1 ? q : 2 * q;
}

// The typed families by width: 1 (boolean, char), 2 (integer), 4 (address), 8 (real, set).
H by_width(int width, H w1, H w2, H w4, H w8) {
  switch (width) {
    case 1: return w1;
    case 2: return w2;
    case 4: return w4;
    default: return w8;
  }
}

// The width of a typed family's member: the plain opcode is the integer one; the others are
// base + (type code - 1) for a, r, s, b, c.
int member_width(int op, int base) {
  if (op < base) return 2;
  switch (op - base) {
    case 0: return 4;  // a
    case 1:
    case 2: return 8;   // r, s
    default: return 1;  // b, c
  }
}

// A local's load or store (lod, str at level 0), for the checking loop: b is the mask of its
// bytes' bits in the two bytes of defined bits from its address's (a frame's cells start at a
// multiple of 8).
int defined_mask(int offset, int width) {
  return ((1 << width) - 1) << (offset & 7);
}

// A global's (ldo, sro): b is the byte of defined bits that holds its bytes' and spare their
// mask in it. One whose bytes' bits lie in two bytes (no compiler lays a variable out so) gets
// the byte past the bits, which no write sets, and a full mask: its loads fail that test and
// are checked byte by byte, its stores set bit by bit.
Plain global(H handler, int q, int width) {
  int at = static_cast<uint16_t>(scaled(q, width));
  if ((at & 7) + width > 8) return {handler, scaled(q, width), kMemoryBytes / 8, 0, 0xff};
  return {handler, scaled(q, width), at >> 3, 0, ((1 << width) - 1) << (at & 7)};
}

template <H kInteger, H kOther>
Plain typed(const Instruction& ins) {
  return {ins.p == kTypeInteger ? kInteger : kOther, ins.q, 0, ins.p};
}

// The width of the value a function's ret returns, by its type code.
int result_width(int type) {
  switch (type) {
    case kTypeInteger: return 2;
    case kTypeReal:
    case kTypeSet: return 8;
    case kTypeBoolean:
    case kTypeChar: return 1;
    case kTypeAddress: return 4;
    default: return 0;
  }
}

template <H kInteger, H kChar, H kAddress, H kOther>
Plain compared(const Instruction& ins) {
  switch (ins.p) {
    case kTypeInteger: return {kInteger, ins.q, 0, ins.p};
    case kTypeChar: return {kChar, ins.q, 0, ins.p};
    case kTypeAddress: return {kAddress, ins.q, 0, ins.p};
    default: return {kOther, ins.q, 0, ins.p};
  }
}

Plain decode_plain(const Instruction& ins, bool debugging) {
  const int op = ins.op, p = ins.p, q = ins.q;
  switch (op) {
    case Op::lod:
    case Op::loda:
    case Op::lodr:
    case Op::lods:
    case Op::lodb:
    case Op::lodc: {
      int w = member_width(op, Op::loda);
      return {p == 0 ? by_width(w, H::lod0_1, H::lod0_2, H::lod0_4, H::lod0_8)
                     : by_width(w, H::lod_1, H::lod_2, H::lod_4, H::lod_8),
              scaled(q, w), p == 0 ? defined_mask(scaled(q, w), w) : 0, p};
    }
    case Op::ldo:
    case Op::ldoa:
    case Op::ldor:
    case Op::ldos:
    case Op::ldob:
    case Op::ldoc: {
      int w = member_width(op, Op::ldoa);
      return global(by_width(w, H::ldo_1, H::ldo_2, H::ldo_4, H::ldo_8), q, w);
    }
    case Op::str:
    case Op::stra:
    case Op::strr:
    case Op::strs:
    case Op::strb:
    case Op::strc: {
      int w = member_width(op, Op::stra);
      return {p == 0 ? by_width(w, H::str0_1, H::str0_2, H::str0_4, H::str0_8)
                     : by_width(w, H::str_1, H::str_2, H::str_4, H::str_8),
              scaled(q, w), p == 0 ? defined_mask(scaled(q, w), w) : 0, p};
    }
    case Op::sro:
    case Op::sroa:
    case Op::sror:
    case Op::sros:
    case Op::srob:
    case Op::sroc: {
      int w = member_width(op, Op::sroa);
      return global(by_width(w, H::sro_1, H::sro_2, H::sro_4, H::sro_8), q, w);
    }
    case Op::sto:
    case Op::stoa:
    case Op::stor:
    case Op::stos:
    case Op::stob:
    case Op::stoc:
      return {by_width(member_width(op, Op::stoa), H::sto_1, H::sto_2, H::sto_4, H::sto_8)};
    case Op::ind:
    case Op::inda:
    case Op::indr:
    case Op::inds:
    case Op::indb:
    case Op::indc:
      return {by_width(member_width(op, Op::inda), H::ind_1, H::ind_2, H::ind_4, H::ind_8), q};
    // Increments add q, decrements add -q (the same in 16-bit wrap); the r forms move word 1.
    case Op::inc:
    case Op::inca:
    case Op::incb:
    case Op::incc: return {H::adjust0, q};
    case Op::incr: return {H::adjust1, q};
    case Op::dec:
    case Op::deca:
    case Op::decb:
    case Op::decc: return {H::adjust0, -q};
    case Op::decr: return {H::adjust1, -q};
    case Op::lda: return {p == 0 ? H::lda0 : H::lda, q, 0, p};
    case Op::lao: return {H::push_address, 0, q};
    case Op::lca: return {H::push_address, q, 0};
    case Op::ldc:
      switch (p) {
        case kTypeBoolean: return {H::push_byte, q == 1};
        case kTypeChar: return {H::push_byte, q & 0xff};
        case kTypeInteger: return {H::push_word, q};
        default: return {H::push_nil};
      }
    case Op::lct:
      switch (p) {
        case kTypeReal:
        case kTypeSet: return {H::lct8, q * 8};
        case kTypeInteger: return {H::lct4, q * 8};
        default: return {H::nop};  // a line that starts with '.' loads nothing
      }
    case Op::add: return typed<H::add_i, H::add_r>(ins);
    case Op::sub: return typed<H::sub_i, H::sub_r>(ins);
    case Op::mpy: return typed<H::mpy_i, H::mpy_r>(ins);
    case Op::div: return typed<H::div_i, H::div_r>(ins);
    case Op::mod: return {H::mod};
    case Op::ngt: return typed<H::ngt_i, H::ngt_r>(ins);
    case Op::abs: return typed<H::abs_i, H::abs_r>(ins);
    case Op::sqr: return typed<H::sqr_i, H::sqr_r>(ins);
    case Op::zdv: return typed<H::zdv_i, H::zdv_r>(ins);
    case Op::flt: return {H::flt};
    case Op::flo: return {H::flo};
    case Op::trc: return {H::trc};
    case Op::rnd: return {H::rnd};
    case Op::odd: return {H::odd};
    case Op::ord:
    case Op::chr: return {H::ord};
    case Op::not_: return {p == kTypeBoolean ? H::not_b : H::not_w};
    case Op::and_: return {p == kTypeBoolean ? H::and_b : H::and_w, q};
    case Op::ior: return {p == kTypeBoolean ? H::ior_b : H::ior_w, q};
    case Op::xor_: return {p == kTypeBoolean ? H::xor_b : H::xor_w};
    case Op::shr: return {H::shr};
    case Op::shl: return {H::shl};
    // Integers, chars and the equality of addresses have handlers of their own.
    case Op::equ: return compared<H::equ_i, H::equ_c, H::equ_a, H::equ>(ins);
    case Op::neq: return compared<H::neq_i, H::neq_c, H::neq_a, H::neq>(ins);
    case Op::geq: return compared<H::geq_i, H::geq_c, H::geq, H::geq>(ins);
    case Op::grt: return compared<H::grt_i, H::grt_c, H::grt, H::grt>(ins);
    case Op::leq: return compared<H::leq_i, H::leq_c, H::leq, H::leq>(ins);
    case Op::les: return compared<H::les_i, H::les_c, H::les, H::les>(ins);
    // The bounds pair: lower bound in cell q - 1, upper in cell q.
    case Op::chk: return {H::chk_i, (q - 1) * 8, q * 8};
    case Op::chkc: return {H::chk_c, (q - 1) * 8, q * 8};
    case Op::chka: return {H::chk_a};
    case Op::ujp: return {H::ujp, q};
    case Op::fjp: return {H::fjp, q};
    case Op::xjp: return {H::xjp, q};
    case Op::ujc: return {H::ujc};
    case Op::mst: return {H::mst, 0, 0, p};
    case Op::cup: return {H::cup, q, 0, p};
    case Op::cupt: return {H::cupt, q};
    case Op::ent:
      switch (p) {
        case 0: return {H::ent0, q};
        case 1: return {H::ent1, q};
        case 2: return {H::ent2, q};
        case 3: return {H::ent3, q};
        default: return {H::nop};
      }
    // p: a procedure leaves nothing; b: a return that the debugger's bypass does not count.
    case Op::ret:
      if (q == 59) return {H::ret_jump};
      // spare: the mask of the result's bits in its cell's byte of defined bits.
      return {H::ret, result_width(p), q == 44, p == kTypeProcedure, (1 << result_width(p)) - 1};
    case Op::hlt: return {H::hlt, 0, 0, p};
    case Op::rem: return {debugging ? H::rem : H::skip, q};
    case Op::nop: return {H::nop};
    case Op::csp: return {H::csp, q, 0, p};
    case Op::cxp: return {H::cxp, q, 0, p};
    case Op::arg: return {H::arg, 0, 0, p};
    case Op::opn: return {H::opn, 0, 0, kTypeText};
    case Op::opnf: return {H::opn, 0, 0, kTypeBinary};
    case Op::dlt: return {H::dlt};
    case Op::ixa: return {H::ixa, q};
    case Op::ixb: return {H::ixb, static_cast<uint16_t>(q) >> 3, 0, p};
    case Op::sgs: return {H::sgs};
    case Op::rng: return {H::rng};
    case Op::uni: return {H::uni};
    case Op::int_: return {H::sint};
    case Op::dif: return {H::dif};
    case Op::inn: return {H::inn};
    case Op::mov: return {H::mov, q, 0, p == kTypeMulti};
    case Op::pmv: return {H::pmv, q};
    case Op::udf: return {H::udf, q};
    case Op::udo: return {H::udo, q};
    case Op::udl: return {H::udl, q, 0, p};
    default: return {H::illegal};
  }
}

// The form of a plain handler that also goes past a mark after it; the handler itself when it
// has none.
H going_on(H h) {
  switch (h) {
    case H::fjp: return H::fjp_on;
    case H::sro_2: return H::sro2_on;
    case H::sro_8: return H::sro8_on;
    case H::sto_1: return H::sto1_on;
    case H::sto_2: return H::sto2_on;
    case H::str0_2: return H::str0_2_on;
    default: return h;
  }
}

bool starts(const H* plain, int at, const Sequence& s) {
  if (at + s.length > kCodeRecords) return false;
  for (int i = 0; i < s.length; ++i) {
    if (plain[at + i] != s.plain[i]) return false;
  }
  return true;
}

// The sequences by their first plain handler, so that an address tries only its own.
struct ByFirst {
  uint8_t begin[kHandlers + 1];
  uint8_t order[std::size(kSequences)];
};

constexpr ByFirst by_first() {
  ByFirst t{};
  int n = 0;
  for (int h = 0; h < kHandlers; ++h) {
    t.begin[h] = static_cast<uint8_t>(n);
    for (int i = 0; i < static_cast<int>(std::size(kSequences)); ++i) {
      if (static_cast<int>(kSequences[i].plain[0]) == h) t.order[n++] = static_cast<uint8_t>(i);
    }
  }
  t.begin[kHandlers] = static_cast<uint8_t>(n);
  return t;
}

constexpr ByFirst kByFirst = by_first();

}  // namespace

void decode(const Instruction* code, Decoded* out, const void** plain, const void* const* labels,
            DecodeOptions options) {
  H handlers[kCodeRecords];
  // Records the loader left empty are many and all alike: they share one decoding.
  const Instruction empty{0, 0, 0};
  const Plain as_empty = decode_plain(empty, options.debugging);
  int used = 0;  // one more than the last record that is not empty
  for (int at = 0; at < kCodeRecords; ++at) {
    const Instruction& ins = code[at];
    bool is_empty = ins.op == 0 && ins.p == 0 && ins.q == 0;
    const bool hooked = options.debugging && (options.hooked == nullptr || options.hooked[at]);
    Plain d = is_empty ? as_empty : decode_plain(ins, hooked);
    if (!is_empty) used = at + 1;
    handlers[at] = d.handler;
    out[at] = Decoded{labels[static_cast<int>(d.handler)],
                      static_cast<int16_t>(d.a),
                      static_cast<int16_t>(d.b),
                      static_cast<uint8_t>(d.p),
                      1,
                      0,
                      static_cast<uint8_t>(d.spare)};
    if (plain != nullptr) plain[at] = out[at].run;
  }
  out[kCodeRecords] = Decoded{labels[static_cast<int>(H::end)], 0, 0, 0, 0, 0, 0};
  if (plain != nullptr) plain[kCodeRecords] = out[kCodeRecords].run;

  if (options.retarget) {
    // While source-line marks do nothing, a jump to one goes on to what follows the marks.
    for (int at = 0; at < kCodeRecords; ++at) {
      H h = handlers[at];
      if (h != H::ujp && h != H::fjp && h != H::cup && h != H::cupt && h != H::and_b &&
          h != H::ior_b)
        continue;
      int to = out[at].a;
      while (to >= 0 && to < kCodeRecords && handlers[to] == H::skip) ++to;
      out[at].a = static_cast<int16_t>(to);
    }
  }

  if (options.fuse) {
    // Each address takes the handler that runs the straight line from it with the fewest
    // dispatches: cost[at] counts them to the end of the code, taking the fall-through path.
    // No sequence starts with an empty record, so the search ends soon after the last one.
    int16_t cost[kCodeRecords + 1];
    int end = used + 4 < kCodeRecords ? used + 4 : kCodeRecords;
    cost[end] = 0;
    for (int at = end - 1; at >= 0; --at) {
      cost[at] = static_cast<int16_t>(1 + cost[at + 1]);
      // While marks do nothing, the instructions that marks most often follow go past one, and
      // so does every fused sequence.
      H on = going_on(handlers[at]);
      if (on != handlers[at] && at + 2 <= end && handlers[at + 1] == H::skip) {
        cost[at] = static_cast<int16_t>(1 + cost[at + 2]);
        out[at].run = labels[static_cast<int>(on)];
        out[at].marks = 1;
      }
      int h = static_cast<int>(handlers[at]);
      for (int i = kByFirst.begin[h]; i < kByFirst.begin[h + 1]; ++i) {
        const Sequence& s = kSequences[kByFirst.order[i]];
        int past = at + s.length;
        if (past > end || !starts(handlers, at, s)) continue;
        // The _on form, next in Handler, also goes past a mark after the sequence.
        bool on_mark = past < end && handlers[past] == H::skip;
        if (on_mark) ++past;
        if (1 + cost[past] > cost[at]) continue;
        if (1 + cost[past] == cost[at] && past - at <= out[at].length + out[at].marks) continue;
        cost[at] = static_cast<int16_t>(1 + cost[past]);
        out[at].run = labels[static_cast<int>(s.fused) + on_mark];
        out[at].length = static_cast<uint8_t>(s.length);
        out[at].marks = on_mark;
      }
    }
  }
}

}  // namespace zuvu
