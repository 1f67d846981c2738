#include "interp/decode.h"

#include <initializer_list>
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

template <H kInteger, H kOther>
Plain typed(const Instruction& ins) {
  return {ins.p == kTypeInteger ? kInteger : kOther, ins.q, 0, ins.p};
}

Plain decode_plain(const Instruction& ins, bool debugging) {
  const int op = ins.op, p = ins.p, q = ins.q;
  switch (op) {
    case kOp_lod_i_0:
    case kOp_lod_a_105:
    case kOp_lod_r_106:
    case kOp_lod_s_107:
    case kOp_lod_b_108:
    case kOp_lod_c_109: {
      int w = member_width(op, kOp_lod_a_105);
      return {p == 0 ? by_width(w, H::lod0_1, H::lod0_2, H::lod0_4, H::lod0_8)
                     : by_width(w, H::lod_1, H::lod_2, H::lod_4, H::lod_8),
              scaled(q, w), 0, p};
    }
    case kOp_ldo_i_1:
    case kOp_ldo_a_65:
    case kOp_ldo_r_66:
    case kOp_ldo_s_67:
    case kOp_ldo_b_68:
    case kOp_ldo_c_69: {
      int w = member_width(op, kOp_ldo_a_65);
      return {by_width(w, H::ldo_1, H::ldo_2, H::ldo_4, H::ldo_8), scaled(q, w)};
    }
    case kOp_str_i_2:
    case kOp_str_a_70:
    case kOp_str_r_71:
    case kOp_str_s_72:
    case kOp_str_b_73:
    case kOp_str_c_74: {
      int w = member_width(op, kOp_str_a_70);
      return {p == 0 ? by_width(w, H::str0_1, H::str0_2, H::str0_4, H::str0_8)
                     : by_width(w, H::str_1, H::str_2, H::str_4, H::str_8),
              scaled(q, w), 0, p};
    }
    case kOp_sro_i_3:
    case kOp_sro_a_75:
    case kOp_sro_r_76:
    case kOp_sro_s_77:
    case kOp_sro_b_78:
    case kOp_sro_c_79: {
      int w = member_width(op, kOp_sro_a_75);
      return {by_width(w, H::sro_1, H::sro_2, H::sro_4, H::sro_8), scaled(q, w)};
    }
    case kOp_sto_i_6:
    case kOp_sto_a_80:
    case kOp_sto_r_81:
    case kOp_sto_s_82:
    case kOp_sto_b_83:
    case kOp_sto_c_84:
      return {by_width(member_width(op, kOp_sto_a_80), H::sto_1, H::sto_2, H::sto_4, H::sto_8)};
    case kOp_ind_i_9:
    case kOp_ind_a_85:
    case kOp_ind_r_86:
    case kOp_ind_s_87:
    case kOp_ind_b_88:
    case kOp_ind_c_89:
      return {by_width(member_width(op, kOp_ind_a_85), H::ind_1, H::ind_2, H::ind_4, H::ind_8), q};
    // Increments add q, decrements add -q (the same in 16-bit wrap); the r forms move word 1.
    case kOp_inc_i_10:
    case kOp_inc_a_90:
    case kOp_inc_b_93:
    case kOp_inc_c_94: return {H::adjust0, q};
    case kOp_inc_r_91: return {H::adjust1, q};
    case kOp_dec_i_57:
    case kOp_dec_a_100:
    case kOp_dec_b_103:
    case kOp_dec_c_104: return {H::adjust0, -q};
    case kOp_dec_r_101: return {H::adjust1, -q};
    case kOp_lda_4: return {p == 0 ? H::lda0 : H::lda, q, 0, p};
    case kOp_lao_5: return {H::push_address, 0, q};
    case kOp_lca_56: return {H::push_address, q, 0};
    case kOp_ldc_7:
      switch (p) {
        case kTypeBoolean: return {H::push_byte, q == 1};
        case kTypeChar: return {H::push_byte, q & 0xff};
        case kTypeInteger: return {H::push_word, q};
        default: return {H::push_nil};
      }
    case kOp_lct_8:
      switch (p) {
        case kTypeReal:
        case kTypeSet: return {H::lct8, q * 8};
        case kTypeInteger: return {H::lct4, q * 8};
        default: return {H::nop};  // a line that starts with '.' loads nothing
      }
    case kOp_add_28: return typed<H::add_i, H::add_r>(ins);
    case kOp_sub_29: return typed<H::sub_i, H::sub_r>(ins);
    case kOp_mpy_30: return typed<H::mpy_i, H::mpy_r>(ins);
    case kOp_div_31: return typed<H::div_i, H::div_r>(ins);
    case kOp_mod_49: return {H::mod};
    case kOp_ngt_37: return typed<H::ngt_i, H::ngt_r>(ins);
    case kOp_abs_38: return typed<H::abs_i, H::abs_r>(ins);
    case kOp_sqr_39: return typed<H::sqr_i, H::sqr_r>(ins);
    case kOp_zdv_40: return typed<H::zdv_i, H::zdv_r>(ins);
    case kOp_flt_33: return {H::flt};
    case kOp_flo_34: return {H::flo};
    case kOp_trc_35: return {H::trc};
    case kOp_rnd_36: return {H::rnd};
    case kOp_odd_50: return {H::odd};
    case kOp_ord_59:
    case kOp_chr_60: return {H::ord};
    case kOp_lnot_42: return {p == kTypeBoolean ? H::not_b : H::not_w};
    case kOp_land_43: return {p == kTypeBoolean ? H::and_b : H::and_w, q};
    case kOp_lior_44: return {p == kTypeBoolean ? H::ior_b : H::ior_w, q};
    case kOp_lxor_120: return {p == kTypeBoolean ? H::xor_b : H::xor_w};
    case kOp_shr_121: return {H::shr};
    case kOp_shl_122: return {H::shl};
    case kOp_equ_17: return typed<H::equ_i, H::equ>(ins);
    case kOp_neq_18: return typed<H::neq_i, H::neq>(ins);
    case kOp_geq_19: return typed<H::geq_i, H::geq>(ins);
    case kOp_grt_20: return typed<H::grt_i, H::grt>(ins);
    case kOp_leq_21: return typed<H::leq_i, H::leq>(ins);
    case kOp_les_22: return typed<H::les_i, H::les>(ins);
    // The bounds pair: lower bound in cell q - 1, upper in cell q.
    case kOp_chk_i_26: return {H::chk_i, (q - 1) * 8, q * 8};
    case kOp_chk_c_99: return {H::chk_c, (q - 1) * 8, q * 8};
    case kOp_chk_a_95: return {H::chk_a};
    case kOp_ujp_23: return {H::ujp, q};
    case kOp_fjp_24: return {H::fjp, q};
    case kOp_xjp_25: return {H::xjp, q};
    case kOp_ujc_61: return {H::ujc};
    case kOp_mst_11: return {H::mst, 0, 0, p};
    case kOp_cup_12: return {H::cup, q, 0, p};
    case kOp_cupt_134: return {H::cupt, q};
    case kOp_ent_13:
      switch (p) {
        case 0: return {H::ent0, q};
        case 1: return {H::ent1, q};
        case 2: return {H::ent2, q};
        case 3: return {H::ent3, q};
        default: return {H::nop};
      }
    // p: a procedure leaves nothing; b: a return that the debugger's bypass does not count.
    case kOp_ret_14:
      if (q == 59) return {H::ret_jump};
      return {H::ret, 0, q == 44, p == kTypeProcedure};
    case kOp_hlt_58: return {H::hlt, 0, 0, p};
    case kOp_rem_170: return {debugging ? H::rem : H::skip, q};
    case kOp_nop_125: return {H::nop};
    case kOp_csp_15: return {H::csp, q, 0, p};
    case kOp_cxp_131: return {H::cxp, q, 0, p};
    case kOp_arg_133: return {H::arg, 0, 0, p};
    case kOp_opn_62: return {H::opn, 0, 0, kTypeText};
    case kOp_opnf_64: return {H::opn, 0, 0, kTypeBinary};
    case kOp_dlt_63: return {H::dlt};
    case kOp_ixa_16: return {H::ixa, q};
    case kOp_ixb_41: return {H::ixb, static_cast<uint16_t>(q) >> 3, 0, p};
    case kOp_sgs_32: return {H::sgs};
    case kOp_rng_27: return {H::rng};
    case kOp_uni_47: return {H::uni};
    case kOp_sint_46: return {H::sint};
    case kOp_dif_45: return {H::dif};
    case kOp_inn_48: return {H::inn};
    case kOp_mov_55: return {H::mov, q, 0, p == kTypeMulti};
    case kOp_pmv_124: return {H::pmv, q};
    default: return {H::illegal};
  }
}

// A fused sequence: the plain handlers it starts with, longest sequences first. Chosen by
// counting the sequences that the benchmark programs and the program cases execute
// (tools/sequences).
struct Sequence {
  H fused;
  int length;
  H plain[5];
};

constexpr Sequence sequence(H fused, std::initializer_list<H> plain) {
  Sequence s{fused, static_cast<int>(plain.size()), {}};
  int i = 0;
  for (H h : plain) s.plain[i++] = h;
  return s;
}

constexpr Sequence kSequences[] = {
    sequence(H::address_ldo2_chk_adjust_ixa,
             {H::push_address, H::ldo_2, H::chk_i, H::adjust0, H::ixa}),
    sequence(H::ldo2_word_equ_fjp, {H::ldo_2, H::push_word, H::equ_i, H::fjp}),
    sequence(H::ldo2_word_neq_fjp, {H::ldo_2, H::push_word, H::neq_i, H::fjp}),
    sequence(H::ldo2_word_geq_fjp, {H::ldo_2, H::push_word, H::geq_i, H::fjp}),
    sequence(H::ldo2_word_grt_fjp, {H::ldo_2, H::push_word, H::grt_i, H::fjp}),
    sequence(H::ldo2_word_leq_fjp, {H::ldo_2, H::push_word, H::leq_i, H::fjp}),
    sequence(H::ldo2_word_les_fjp, {H::ldo_2, H::push_word, H::les_i, H::fjp}),
    sequence(H::lod2_word_equ_fjp, {H::lod0_2, H::push_word, H::equ_i, H::fjp}),
    sequence(H::lod2_word_neq_fjp, {H::lod0_2, H::push_word, H::neq_i, H::fjp}),
    sequence(H::lod2_word_geq_fjp, {H::lod0_2, H::push_word, H::geq_i, H::fjp}),
    sequence(H::lod2_word_grt_fjp, {H::lod0_2, H::push_word, H::grt_i, H::fjp}),
    sequence(H::lod2_word_leq_fjp, {H::lod0_2, H::push_word, H::leq_i, H::fjp}),
    sequence(H::lod2_word_les_fjp, {H::lod0_2, H::push_word, H::les_i, H::fjp}),
    sequence(H::ldo2_adjust_sro2, {H::ldo_2, H::adjust0, H::sro_2}),
    sequence(H::chk_adjust_ixa, {H::chk_i, H::adjust0, H::ixa}),
    sequence(H::ldo8_ngt_sro8, {H::ldo_8, H::ngt_r, H::sro_8}),
    sequence(H::ldo2_word_add, {H::ldo_2, H::push_word, H::add_i}),
    sequence(H::ldo2_word_sub, {H::ldo_2, H::push_word, H::sub_i}),
    sequence(H::ldo2_word_mpy, {H::ldo_2, H::push_word, H::mpy_i}),
    sequence(H::ldo2_word_mod, {H::ldo_2, H::push_word, H::mod}),
    sequence(H::equ_fjp, {H::equ_i, H::fjp}),
    sequence(H::neq_fjp, {H::neq_i, H::fjp}),
    sequence(H::geq_fjp, {H::geq_i, H::fjp}),
    sequence(H::grt_fjp, {H::grt_i, H::fjp}),
    sequence(H::leq_fjp, {H::leq_i, H::fjp}),
    sequence(H::les_fjp, {H::les_i, H::fjp}),
    sequence(H::ldo2_adjust, {H::ldo_2, H::adjust0}),
    sequence(H::address_ldo2, {H::push_address, H::ldo_2}),
    sequence(H::ldo2_ldo2, {H::ldo_2, H::ldo_2}),
    sequence(H::sro2_ldo2, {H::sro_2, H::ldo_2}),
    sequence(H::sro2_ujp, {H::sro_2, H::ujp}),
    sequence(H::word_add, {H::push_word, H::add_i}),
    sequence(H::word_sub, {H::push_word, H::sub_i}),
    sequence(H::word_mpy, {H::push_word, H::mpy_i}),
    sequence(H::word_mod, {H::push_word, H::mod}),
    sequence(H::ent0_ent1, {H::ent0, H::ent1}),
    sequence(H::ixa_ind2, {H::ixa, H::ind_2}),
    sequence(H::byte_sto1, {H::push_byte, H::sto_1}),
    sequence(H::ldo8_ldo8, {H::ldo_8, H::ldo_8}),
    sequence(H::lct8_mpy_r, {H::lct8, H::mpy_r}),
    sequence(H::lct8_sub_r, {H::lct8, H::sub_r}),
    sequence(H::zdv_div_r, {H::zdv_r, H::div_r}),
    sequence(H::add_r_sro8, {H::add_r, H::sro_8}),
    sequence(H::ldo2_flt, {H::ldo_2, H::flt}),
};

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
    Plain d = is_empty ? as_empty : decode_plain(ins, options.debugging);
    if (!is_empty) used = at + 1;
    handlers[at] = d.handler;
    out[at] = Decoded{labels[static_cast<int>(d.handler)],
                      static_cast<int16_t>(d.a),
                      static_cast<int16_t>(d.b),
                      static_cast<uint8_t>(d.p),
                      1,
                      0};
    plain[at] = out[at].run;
  }
  out[kCodeRecords] = Decoded{labels[static_cast<int>(H::end)], 0, 0, 0, 0, 0};
  plain[kCodeRecords] = out[kCodeRecords].run;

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
    int cost[kCodeRecords + 1];
    int end = used + 4 < kCodeRecords ? used + 4 : kCodeRecords;
    cost[end] = 0;
    for (int at = end - 1; at >= 0; --at) {
      cost[at] = 1 + cost[at + 1];
      // While marks do nothing, the instructions that marks most often follow go past one, and
      // so does every fused sequence.
      H on = going_on(handlers[at]);
      if (on != handlers[at] && at + 2 <= end && handlers[at + 1] == H::skip) {
        cost[at] = 1 + cost[at + 2];
        out[at].run = labels[static_cast<int>(on)];
        out[at].length = 2;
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
        if (1 + cost[past] == cost[at] && past - at <= out[at].length) continue;
        cost[at] = 1 + cost[past];
        out[at].run = labels[static_cast<int>(s.fused) + on_mark];
        out[at].length = static_cast<uint8_t>(past - at);
      }
    }
  }
}

}  // namespace zuvu
