// Code that stops the run when a field of a variant is used while its tag selects another one.
// A variant part without a tag field says nothing of which variant is active: it is not checked.
#include <algorithm>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

namespace {

const Variant* variant_by_id(const Type* rec, int id) {
  for (const Variant& v : rec->variants) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const Field* tag_field(const Type* rec, const Variant& v) {
  if (v.tag == "-") return nullptr;
  for (const Field& f : rec->fields) {
    if (f.tag && f.variant == v.parent && f.name == v.tag) return &f;
  }
  return nullptr;
}

}  // namespace

void Parser::check_variant(Operand& o, const Type* rec, const Field& f, Position at,
                           const std::string& what) {
  // The variants around the field, innermost first, whose tags can be tested.
  std::vector<std::pair<const Variant*, const Field*>> arms;
  const Variant* v = variant_by_id(rec, f.variant);
  for (int guard = 0; v != nullptr && guard < 256; ++guard) {
    if (const Field* tag = tag_field(rec, *v); tag != nullptr && tag->type != nullptr)
      arms.emplace_back(v, tag);
    v = v->parent != 0 ? variant_by_id(rec, v->parent) : nullptr;
  }
  if (arms.empty() || o.k != Operand::kPlace) return;
  // A record reached through an address: the address is kept, for each tag and the field.
  int kept = -1;
  if (!o.place.direct) {
    kept = temp(2) / 2;
    op("stra", num(0) + num(kept));
  }
  for (auto it = arms.rbegin(); it != arms.rend(); ++it) {
    const Variant& arm = *it->first;
    const Field& tag = *it->second;
    if (arm.labels.empty()) continue;
    std::vector<long long> labels = arm.labels;
    std::sort(labels.begin(), labels.end());
    const long long lo = labels.front(), hi = labels.back();
    const bool range = hi - lo + 1 == static_cast<long long>(labels.size());
    if (!range && hi - lo > 63) continue;  // no set holds them: left unchecked
    if (kept >= 0) op("loda", num(0) + num(kept));
    Operand t = o;
    t.type = tag.type;
    t.place.offset += tag.offset;
    load(t);
    if (is_byte(tag.type)) op("ord");
    if (range) {
      op("chki", num(lo) + num(hi));
    } else {
      // Scattered case constants: the tag moved into a set's window and tested in it.
      if (lo != 0) op(lo > 0 ? "deci" : "inci", num(lo > 0 ? lo : -lo));
      Operand s;
      s.k = Operand::kConst;
      s.type = t_empty_;
      for (long long c : labels) s.set |= 1ULL << (c - lo);
      ldc_const(s);
      op("inn");
      op("chki", num(1) + num(1));
    }
    note_check(at, "variant", tag.type, lo, hi, what);
    // The tested value is not needed: a jump to the next instruction takes it off.
    int next = code_.new_label();
    jump("fjp", next);
    code_.place(next);
  }
  if (kept >= 0) op("loda", num(0) + num(kept));
}

}  // namespace zuvu::pc::detail
