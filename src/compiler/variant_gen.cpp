// Code that stops the run when a field of a variant is used while its tag selects another one.
// A variant part without a tag field says nothing of which variant is active: it is not checked.
// A dynamic record with variants keeps, in a word before it, the variant the tags of its new
// chose (0 without tags), so that its dispose and its uses as a whole can be checked.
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

Reload Parser::reload_of(const Expr* rec) const {
  // A var parameter's record, or one a pointer variable of the frame points to: one load
  // pushes its address again.
  const bool deref = rec->k == Expr::kDeref;
  const Expr* v = deref ? rec->a : rec;
  if (v == nullptr || v->k != Expr::kVar || v->var == nullptr) return {};
  const Var* var = v->var;
  const bool ref = var->mode == Mode::kRef;
  if (deref ? ref || host(var->type)->kind != Kind::kPointer : !ref) return {};
  if (var->level == 0) return {"ldoa", num(var->offset / 2)};
  return {"loda", num(level_diff(var->level)) + num(var->offset / 2)};
}

void Parser::check_variant(Operand& o, const Type* rec, const Field& f, Position at,
                           const std::string& what, const Reload& reload) {
  // The variants around the field, innermost first, whose tags can be tested.
  std::vector<std::pair<const Variant*, const Field*>> arms;
  const Variant* v = variant_by_id(rec, f.variant);
  for (int guard = 0; v != nullptr && guard < 256; ++guard) {
    if (const Field* tag = tag_field(rec, *v); tag != nullptr && tag->type != nullptr)
      arms.emplace_back(v, tag);
    v = v->parent != 0 ? variant_by_id(rec, v->parent) : nullptr;
  }
  if (arms.empty() || o.k != Operand::kPlace) return;
  // A record reached through an address: the address stays on the stack for the field, and is
  // pushed again for each tag by its own load; or it is kept in a temporary meanwhile.
  Reload again = reload;
  bool kept = false;
  if (!o.place.direct && again.name.empty()) {
    const int t = temp(2) / 2;
    op("stra", num(0) + num(t));
    again = {"loda", num(0) + num(t)};
    kept = true;
  }
  const bool indirect = !o.place.direct;
  for (auto it = arms.rbegin(); it != arms.rend(); ++it) {
    const Variant& arm = *it->first;
    const Field& tag = *it->second;
    if (arm.labels.empty()) continue;
    std::vector<long long> labels = arm.labels;
    std::sort(labels.begin(), labels.end());
    const long long lo = labels.front(), hi = labels.back();
    const bool range = hi - lo + 1 == static_cast<long long>(labels.size());
    auto push_tag = [&] {
      if (indirect) op(again.name, again.args);
      Operand t = o;
      t.type = tag.type;
      t.place.offset += tag.offset;
      load(t);
      if (is_byte(tag.type)) op("ord");
    };
    push_tag();
    if (range) {
      op("chki", num(lo) + num(hi));
    } else {
      // Scattered case constants: the tag moved into each 64-member window of them and tested
      // in its set; the windows do not overlap, so the sum of the tests is 1 for a member.
      for (size_t i = 0; i < labels.size();) {
        const long long base = labels[i];
        Operand w;
        w.k = Operand::kConst;
        w.type = t_empty_;
        for (; i < labels.size() && labels[i] - base <= 63; ++i)
          w.set |= 1ULL << (labels[i] - base);
        if (base != lo) push_tag();
        if (base != 0) op(base > 0 ? "deci" : "inci", num(base > 0 ? base : -base));
        ldc_const(w);
        op("inn");
        op("ord");
        if (base != lo) op("addi");
      }
      op("chki", num(1) + num(1));
    }
    note_check(at, "variant", tag.type, lo, hi, what);
    // The tested value is not needed: a jump to the next instruction takes it off.
    int next = code_.new_label();
    jump("fjp", next);
    code_.place(next);
  }
  if (kept) op(again.name, again.args);
}

bool Parser::keeps_tags(const Type* target) {
  return target != nullptr && target->kind == Kind::kRecord && !target->variants.empty();
}

void Parser::gen_new_tagged(const Stmt& st) {
  const Operand p = gen(st.args[0]);
  // A pointer variable of a frame is reached directly each time; any other through its address,
  // kept in a temporary.
  const bool direct = p.k == Operand::kPlace && p.place.direct;
  std::string kept;
  if (!direct) {
    Operand a = p;
    push_address(a);
    kept = num(0) + num(temp(2) / 2);
    op("stra", kept);
  }
  auto push_pointer = [&] {
    Operand a = p;
    if (direct) {
      push_address(a);
    } else {
      op("loda", kept);
    }
  };
  auto load_pointer = [&] {
    Operand v = p;
    if (direct) {
      load(v);
    } else {
      op("loda", kept);
      op("inda", num(0));
    }
  };
  push_pointer();
  ldc_int(st.size + kTagWord);
  csp("new");
  // A new that failed left nil: nothing to mark.
  const int failed = code_.new_label();
  load_pointer();
  op("ldcn");
  op("neqa");
  jump("fjp", failed);
  load_pointer();
  ldc_int(st.variant);
  op("stoi");
  // The pointer designates the record, past the word: its offset word (word 1) is the word's size.
  if (direct) {
    ldc_int(kTagWord);
    const int word = p.place.offset / 2 + 1;
    if (p.place.level == 0) {
      op("sroi", num(word));
    } else {
      op("stri", num(level_diff(p.place.level)) + num(word));
    }
  } else {
    push_pointer();
    op("incr", num(2));
    ldc_int(kTagWord);
    op("stoi");
  }
  code_.place(failed);
}

void Parser::check_tags(const Expr* pointer, int variant, Position at, const char* kind,
                        const std::string& what) {
  // The pointer's value is on the stack and stays there.
  Reload again = reload_of(pointer);
  bool kept = false;
  if (again.name.empty()) {
    const int t = temp(2) / 2;
    op("stra", num(0) + num(t));
    again = {"loda", num(0) + num(t)};
    kept = true;
  }
  op(again.name, again.args);
  op("indi", num(-kTagWord));
  op("chki", num(variant) + num(variant));
  note_check(at, kind, nullptr, variant, variant, what);
  const int next = code_.new_label();
  jump("fjp", next);
  code_.place(next);
  if (kept) op(again.name, again.args);
}

}  // namespace zuvu::pc::detail
