// The decode pass: before the loop runs, every code record becomes a decoded record that names
// its specialised handler (the type code resolved, operands pre-scaled) and, where the sequence
// starting at that address is one the benchmark and test programs execute often, a fused
// handler that runs the whole sequence with one dispatch.
//
// Every address keeps its own record with its own operands; a fused handler reads the operands
// of the records after its own. A jump, a return or a case jump into the middle of a fused
// sequence therefore runs the plain records from there, and a fused handler that meets anything
// a plain one would report (a range check, a store overflow, a zero divisor) runs the plain
// handler of its first record instead, which then reports exactly as the unfused sequence does.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "machine/machine.h"

namespace zuvu {

// Every handler of the loop, plain and fused. The loop's labels are L_<name>.
#define ZUVU_PLAIN_HANDLERS(X) \
  X(illegal)                   \
  X(end)                       \
  X(look)                      \
  X(skip)                      \
  X(nop)                       \
  X(lod0_1)                    \
  X(lod0_2)                    \
  X(lod0_4)                    \
  X(lod0_8)                    \
  X(lod_1)                     \
  X(lod_2)                     \
  X(lod_4)                     \
  X(lod_8)                     \
  X(ldo_1)                     \
  X(ldo_2)                     \
  X(ldo_4)                     \
  X(ldo_8)                     \
  X(str0_1)                    \
  X(str0_2)                    \
  X(str0_4)                    \
  X(str0_8)                    \
  X(str_1)                     \
  X(str_2)                     \
  X(str_4)                     \
  X(str_8)                     \
  X(sro_1)                     \
  X(sro_2)                     \
  X(sro_4)                     \
  X(sro_8)                     \
  X(sto_1)                     \
  X(sto_2)                     \
  X(sto_4)                     \
  X(sto_8)                     \
  X(ind_1)                     \
  X(ind_2)                     \
  X(ind_4)                     \
  X(ind_8)                     \
  X(adjust0)                   \
  X(adjust1)                   \
  X(lda0)                      \
  X(lda)                       \
  X(push_address)              \
  X(push_word)                 \
  X(push_byte)                 \
  X(push_nil)                  \
  X(lct4)                      \
  X(lct8)                      \
  X(add_i)                     \
  X(add_r)                     \
  X(sub_i)                     \
  X(sub_r)                     \
  X(mpy_i)                     \
  X(mpy_r)                     \
  X(div_i)                     \
  X(div_r)                     \
  X(mod)                       \
  X(ngt_i)                     \
  X(ngt_r)                     \
  X(abs_i)                     \
  X(abs_r)                     \
  X(sqr_i)                     \
  X(sqr_r)                     \
  X(zdv_i)                     \
  X(zdv_r)                     \
  X(flt)                       \
  X(flo)                       \
  X(trc)                       \
  X(rnd)                       \
  X(odd)                       \
  X(ord)                       \
  X(not_b)                     \
  X(not_w)                     \
  X(and_b)                     \
  X(and_w)                     \
  X(ior_b)                     \
  X(ior_w)                     \
  X(xor_b)                     \
  X(xor_w)                     \
  X(shr)                       \
  X(shl)                       \
  X(equ_i)                     \
  X(neq_i)                     \
  X(geq_i)                     \
  X(grt_i)                     \
  X(leq_i)                     \
  X(les_i)                     \
  X(equ_c)                     \
  X(neq_c)                     \
  X(geq_c)                     \
  X(grt_c)                     \
  X(leq_c)                     \
  X(les_c)                     \
  X(equ_a)                     \
  X(neq_a)                     \
  X(equ)                       \
  X(neq)                       \
  X(geq)                       \
  X(grt)                       \
  X(leq)                       \
  X(les)                       \
  X(chk_i)                     \
  X(chk_c)                     \
  X(chk_a)                     \
  X(ujp)                       \
  X(fjp)                       \
  X(xjp)                       \
  X(ujc)                       \
  X(mst)                       \
  X(cup)                       \
  X(cupt)                      \
  X(ent0)                      \
  X(ent1)                      \
  X(ent2)                      \
  X(ent3)                      \
  X(ret)                       \
  X(ret_jump)                  \
  X(hlt)                       \
  X(rem)                       \
  X(csp)                       \
  X(cxp)                       \
  X(arg)                       \
  X(opn)                       \
  X(dlt)                       \
  X(ixa)                       \
  X(ixb)                       \
  X(sgs)                       \
  X(rng)                       \
  X(uni)                       \
  X(sint)                      \
  X(dif)                       \
  X(inn)                       \
  X(mov)                       \
  X(pmv)                       \
  X(udf)                       \
  X(udo)                       \
  X(udl)

// The fused sequences, one row each: the fused handler's name, then the plain handlers of the
// instructions it runs, in order (their count is its length). The decode pass recognises a
// sequence by this row; the loop defines the handler under its name, with an _on form that also
// goes past a source-line mark after the sequence; the fused-versus-unfused tests run every
// row both ways. Chosen by counting the sequences that programs execute (tools/sequences).
#define ZUVU_SEQUENCES(X)                                                  \
  X(ldo2_word_equ_fjp, ldo_2, push_word, equ_i, fjp)                       \
  X(ldo2_word_neq_fjp, ldo_2, push_word, neq_i, fjp)                       \
  X(ldo2_word_geq_fjp, ldo_2, push_word, geq_i, fjp)                       \
  X(ldo2_word_grt_fjp, ldo_2, push_word, grt_i, fjp)                       \
  X(ldo2_word_leq_fjp, ldo_2, push_word, leq_i, fjp)                       \
  X(ldo2_word_les_fjp, ldo_2, push_word, les_i, fjp)                       \
  X(lod2_word_equ_fjp, lod0_2, push_word, equ_i, fjp)                      \
  X(lod2_word_neq_fjp, lod0_2, push_word, neq_i, fjp)                      \
  X(lod2_word_geq_fjp, lod0_2, push_word, geq_i, fjp)                      \
  X(lod2_word_grt_fjp, lod0_2, push_word, grt_i, fjp)                      \
  X(lod2_word_leq_fjp, lod0_2, push_word, leq_i, fjp)                      \
  X(lod2_word_les_fjp, lod0_2, push_word, les_i, fjp)                      \
  X(equ_fjp, equ_i, fjp)                                                   \
  X(neq_fjp, neq_i, fjp)                                                   \
  X(geq_fjp, geq_i, fjp)                                                   \
  X(grt_fjp, grt_i, fjp)                                                   \
  X(leq_fjp, leq_i, fjp)                                                   \
  X(les_fjp, les_i, fjp)                                                   \
  X(ldo2_adjust_sro2, ldo_2, adjust0, sro_2)                               \
  X(ldo2_adjust, ldo_2, adjust0)                                           \
  X(address_ldo2_chk_adjust_ixa, push_address, ldo_2, chk_i, adjust0, ixa) \
  X(chk_adjust_ixa, chk_i, adjust0, ixa)                                   \
  X(address_ldo2, push_address, ldo_2)                                     \
  X(ldo2_ldo2, ldo_2, ldo_2)                                               \
  X(sro2_ldo2, sro_2, ldo_2)                                               \
  X(sro2_ujp, sro_2, ujp)                                                  \
  X(ldo2_word_add, ldo_2, push_word, add_i)                                \
  X(ldo2_word_sub, ldo_2, push_word, sub_i)                                \
  X(ldo2_word_mpy, ldo_2, push_word, mpy_i)                                \
  X(ldo2_word_mod, ldo_2, push_word, mod)                                  \
  X(word_add, push_word, add_i)                                            \
  X(word_sub, push_word, sub_i)                                            \
  X(word_mpy, push_word, mpy_i)                                            \
  X(word_mod, push_word, mod)                                              \
  X(ent0_ent1, ent0, ent1)                                                 \
  X(ixa_ind2, ixa, ind_2)                                                  \
  X(byte_sto1, push_byte, sto_1)                                           \
  X(ldo8_ldo8, ldo_8, ldo_8)                                               \
  X(lct8_mpy_r, lct8, mpy_r)                                               \
  X(lct8_sub_r, lct8, sub_r)                                               \
  X(zdv_div_r, zdv_r, div_r)                                               \
  X(ldo8_ngt_sro8, ldo_8, ngt_r, sro_8)                                    \
  X(add_r_sro8, add_r, sro_8)                                              \
  X(ldo2_flt, ldo_2, flt)                                                  \
  X(lod2_lod2, lod0_2, lod0_2)                                             \
  X(lod2_word, lod0_2, push_word)                                          \
  X(mst_cup, mst, cup)                                                     \
  X(mst_lod2_adjust_cup, mst, lod0_2, adjust0, cup)                        \
  X(lod2_str2, lod0_2, str0_2)                                             \
  X(add_str2, add_i, str0_2)                                               \
  X(address_ldo2_ixa, push_address, ldo_2, ixa)                            \
  X(address_ldo2_ixa_ind1, push_address, ldo_2, ixa, ind_1)                \
  X(address_ldo2_adjust_ixa, push_address, ldo_2, adjust0, ixa)            \
  X(address_ldo2_chk_ixa, push_address, ldo_2, chk_i, ixa)                 \
  X(address_ldo2_chk_ixa_ind2, push_address, ldo_2, chk_i, ixa, ind_2)     \
  X(address_ldo2_adjust_chk_ixa, push_address, ldo_2, adjust0, chk_i, ixa) \
  X(chk_ixa, chk_i, ixa)                                                   \
  X(ind1_sto1, ind_1, sto_1)                                               \
  X(ldo1_byte_equ_ior, ldo_1, push_byte, equ_c, ior_b)                     \
  X(ldo1_byte_equ_fjp, ldo_1, push_byte, equ_c, fjp)                       \
  X(ldo1_not_fjp, ldo_1, not_b, fjp)                                       \
  X(lod4_nil_equ_fjp, lod0_4, push_nil, equ_a, fjp)                        \
  X(lod4_chka_ind4, lod0_4, chk_a, ind_4)                                  \
  X(lod4_chka_ind2, lod0_4, chk_a, ind_2)                                  \
  X(word_mod_adjust_word_mod, push_word, mod, adjust0, push_word, mod)     \
  X(mst_lod4_chka_ind4_cup, mst, lod0_4, chk_a, ind_4, cup)                \
  X(lod2_adjust_cup, lod0_2, adjust0, cup)                                 \
  X(str2_ret, str0_2, ret)                                                 \
  X(equ_ior, equ_i, ior_b)                                                 \
  X(neq_ior, neq_i, ior_b)                                                 \
  X(geq_ior, geq_i, ior_b)                                                 \
  X(grt_ior, grt_i, ior_b)                                                 \
  X(leq_ior, leq_i, ior_b)                                                 \
  X(les_ior, les_i, ior_b)                                                 \
  X(equ_and, equ_i, and_b)                                                 \
  X(neq_and, neq_i, and_b)                                                 \
  X(geq_and, geq_i, and_b)                                                 \
  X(grt_and, grt_i, and_b)                                                 \
  X(leq_and, leq_i, and_b)                                                 \
  X(les_and, les_i, and_b)

// Plain handlers in a form that also goes past a source-line mark after them: the instructions
// that marks most often follow.
#define ZUVU_ON_HANDLERS(X) \
  X(fjp_on)                 \
  X(sro2_on)                \
  X(sro8_on)                \
  X(sto1_on)                \
  X(sto2_on)                \
  X(str0_2_on)

enum class Handler : uint16_t {
#define ZUVU_HANDLER_ID(name) name,
#define ZUVU_HANDLER_IDS_ON(name, ...) name, name##_on,
  ZUVU_PLAIN_HANDLERS(ZUVU_HANDLER_ID) ZUVU_SEQUENCES(ZUVU_HANDLER_IDS_ON)
      ZUVU_ON_HANDLERS(ZUVU_HANDLER_ID)
#undef ZUVU_HANDLER_ID
#undef ZUVU_HANDLER_IDS_ON
          count
};
constexpr int kHandlers = static_cast<int>(Handler::count);

// A row of ZUVU_SEQUENCES.
struct Sequence {
  Handler fused;
  int length;
  Handler plain[5];
};

constexpr Sequence sequence(Handler fused, std::initializer_list<Handler> plain) {
  Sequence s{fused, static_cast<int>(plain.size()), {}};
  int i = 0;
  for (Handler h : plain) s.plain[i++] = h;
  return s;
}

constexpr auto sequence_table() {
  using enum Handler;
  return std::to_array<Sequence>({
#define ZUVU_SEQUENCE_ROW(name, ...) sequence(name, {__VA_ARGS__}),
      ZUVU_SEQUENCES(ZUVU_SEQUENCE_ROW)
#undef ZUVU_SEQUENCE_ROW
  });
}
inline constexpr auto kSequences = sequence_table();

// The records a fused handler runs; 1 for any other.
constexpr int sequence_length(Handler h) {
  for (const Sequence& s : kSequences) {
    if (s.fused == h) return s.length;
  }
  return 1;
}

// One decoded record. `a`, `b` and `p` always describe the record's own instruction, whatever
// handler the record names, so a fused handler reads its later instructions' operands from the
// records that follow it.
struct Decoded {
  const void* run;  // the handler's label
  int16_t a;        // first operand: a pre-scaled byte address or offset, a constant, a target
  int16_t b;        // second operand; a direct load's or store's: where its defined bits lie
  uint8_t p;        // a level, a count, a type code or a flag
  uint8_t length;   // the instructions it runs: more than 1 when fused, 0 for the sentinel
  uint8_t marks;    // 1 for an _on form, which also goes past the source-line mark after them
  uint8_t spare;    // a global's load or store, a function's ret: the mask of its defined bits
};
static_assert(sizeof(Decoded) == 16);

struct DecodeOptions {
  bool debugging;  // source-line marks call the debug engine; otherwise they do nothing
  bool fuse;       // fused handlers where their sequences start
  bool retarget;   // static jumps to a source-line mark go past it when marks do nothing
  // While debugging, unless null: the marks that call the engine, by address; the others do
  // nothing, as with debugging off.
  const bool* hooked = nullptr;
};

// Decodes code[0..2000] into out[0..2000] and the sentinel out[2001]; `plain`, unless null,
// gets every address's plain handler as well. `labels` holds the handlers' addresses by Handler.
void decode(const Instruction* code, Decoded* out, const void** plain, const void* const* labels,
            DecodeOptions options);

}  // namespace zuvu
