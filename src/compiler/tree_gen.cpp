// Code of an expression tree, emitted in evaluation order: an operand's code comes before its
// operator's, so every instruction goes where it runs and none is moved afterwards. The result
// is an Operand: a constant not yet pushed, a value on the stack or a variable not yet loaded.
#include <algorithm>
#include <bit>
#include <cmath>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// Only the kind changes: type, value and range stay in the operand. Callers test k to see whether
// a constant is still unpushed, so once this has run, folding no longer applies to o.
void Parser::push_const(Operand& o) {
  ldc_const(o);
  o.k = Operand::kStack;
}

// The tree is set after gen_node returns, so when a node hands on its operand's Operand, as not
// and unary minus do, the result refers to the outer expression and not to the inner one.
Operand Parser::gen(Expr* e) {
  Operand o = gen_node(e);
  o.tree = e;
  return o;
}

Operand Parser::gen_node(Expr* e) {
  Operand o;
  o.k = Operand::kStack;
  o.type = e->type;
  switch (e->k) {
    case Expr::kConst: return e->value;
    case Expr::kError: return o;
    case Expr::kVar:
    case Expr::kWithField:
    case Expr::kIndex:
    case Expr::kField:
    case Expr::kDeref: {
      o = gen_designator(e);
      o.variable = e->variable;
      // The test on e->a's type keeps a file's buffer variable out, since that is a kDeref node
      // too but has no pointer below it. The expression held in with_record_ is exempt as well.
      if (e->k == Expr::kDeref && e != with_record_ && e->a != nullptr &&
          host(e->a->type)->kind == Kind::kPointer && keeps_tags(e->type) && o.type != t_error_) {
        // A record new made with tags is never used whole.
        check_tags(e->a, 0, e->check_at, "whole", source_text(e->first, e->end));
      }
      return o;
    }
    case Expr::kCall: return gen_call(e);
    // No code comes from here. gen_call looks at the parameter first and sends such an argument to
    // gen_routine_argument instead.
    case Expr::kRoutineArg: return o;
    case Expr::kStd: return gen_std(e);
    case Expr::kNeg: {
      o = gen(e->a);
      load(o);
      op(host(o.type)->kind == Kind::kInteger ? "ngti" : "ngtr");
      // The range described the value before the sign changed: an operand known to be 1..5 is now
      // -5..-1, so keeping it would let later checks be dropped wrongly.
      o.ranged = false;
      return o;
    }
    case Expr::kNot: {
      o = gen(e->a);
      if (o.k == Operand::kConst) {
        o.iv = !o.iv;
        return o;
      }
      o.eof32 = false;
      load(o);
      op("notb");
      o.ranged = false;
      o.variable = false;
      return o;
    }
    case Expr::kBinary: return gen_binary(e);
    case Expr::kCompare: return gen_compare(e);
    case Expr::kIn: return gen_in(e);
    case Expr::kSet: return gen_set(e);
  }
  return o;
}

// ===================================================================== designators

Operand Parser::gen_designator(Expr* e) {
  // The chain from the entire variable outwards, walked without recursion: p^^^... may be long.
  std::vector<Expr*> chain;
  // The steps are collected outermost first and applied from the back. For a[i].f^ the chain holds
  // ^, .f, [i], and the loop below applies [i], then .f, then ^.
  Expr* x = e;
  while (x->k == Expr::kIndex || x->k == Expr::kField || x->k == Expr::kDeref) {
    chain.push_back(x);
    x = x->a;
  }
  Operand o;
  bool buffer = false;  // through a file's buffer variable, which holds what the file held
  if (x->k == Expr::kVar) {
    o = gen_variable(x->var);
  } else if (x->k == Expr::kWithField) {
    const WithEntry& w = with_[x->with];
    o.k = Operand::kPlace;
    o.type = x->type;
    o.variable = true;
    // A with record whose address was saved in a temporary starts from that address with offset 0;
    // otherwise its recorded place is copied. Either way the field's offset is added below, after
    // the variant check has seen the place of the record itself.
    if (w.via_temp) {
      op("loda", num(level_diff(w.temp_level)) + num(w.temp_offset / 2));
      o.place = {false, 0, 0};
    } else {
      o.place = w.place;
    }
    if (x->field->variant != 0) {
      Reload again;
      if (w.via_temp) again = {"loda", num(level_diff(w.temp_level)) + num(w.temp_offset / 2)};
      check_variant(o, w.record, *x->field, x->at, x->field->name, again);
    }
    o.place.offset += x->field->offset;
  } else {
    o = gen(x);
  }
  for (size_t i = chain.size(); i-- > 0;) {
    Expr* s = chain[i];
    if (o.type == nullptr) o.type = t_error_;
    // Once a step or what it applies to is in error, no address code is made for the rest of the
    // chain and the error type is carried to the end. Index expressions are still generated.
    if (s->type == t_error_ || o.type == t_error_) {
      if (s->k == Expr::kIndex && s->b) gen(s->b);
      o.type = t_error_;
      continue;
    }
    if (s->k == Expr::kIndex) {
      gen_index(o, s);
      o.type = s->type;
      // path is 0 for an entire variable, 1 for an element reached by indexing alone and 2 once a
      // field or ^ was passed. Indexing does not lower a 2, so r.a[i] stays 2 and gets no hint
      // below.
      if (o.path == 0) o.path = 1;
    } else if (s->k == Expr::kField) {
      if (s->field->variant != 0)
        check_variant(o, o.type, *s->field, s->check_at, source_text(s->first, s->last),
                      reload_of(s->a));
      o.place.offset += s->field->offset;
      o.type = s->type;
      o.ranged = false;
      o.path = 2;
    } else {
      Type* t = o.type;
      if (t->kind == Kind::kPointer) {
        // The pointer's own value is loaded and checked, and then serves as the base address. The
        // offset starts again from 0, so the fields and constant indexes that follow only add to
        // it.
        load(o);
        op("chka", " 0 0");
        note_check(s->check_at, "pointer", t, 0, 0, source_text(s->first, s->last));
        o.k = Operand::kPlace;
        o.place = {false, 0, 0};
      } else {
        buffer = true;
        if (o.root && o.root->program_file && o.root->lower == "input") look_at_input();
      }
      o.type = s->type;
      o.ranged = false;
      o.path = 2;
    }
  }
  if (o.type == nullptr) o.type = t_error_;
  // A subrange type promises its bounds only for stored values that were checked. A file's buffer
  // variable holds whatever was in the file, so it gets no range and later checks on it stay in.
  if (o.type->kind == Kind::kSubrange && !buffer) {
    o.ranged = true;
    o.lo = o.type->lo;
    o.hi = o.type->hi;
  } else if (!(o.root && o.root->for_control)) {
    // The range set by gen_variable belongs to the root variable. It is kept only while the
    // designator still has the root's type; after a step to another type, or with no root at all,
    // it would describe something else.
    if (o.type != (o.root ? o.root->type : nullptr)) o.ranged = false;
  }
  if (o.path == 1 && o.type->kind == Kind::kInteger) {
    o.ranged = false;
    apply_hint(o);
  }
  if (host(o.type)->kind == Kind::kSet && is_ordinal(host(o.type)->base)) {
    // Every store into a set variable is checked against its base type.
    o.ranged = true;
    // The bounds are those of the base type's host, cut to the 64 members a machine set can hold:
    // a host of 0..255 gives 0..63.
    ordinal_bounds(host(host(o.type)->base), o.lo, o.hi);
    o.lo = std::max(o.lo, 0LL);
    o.hi = std::min(o.hi, 63LL);
  }
  o.first = e->first;
  o.last = e->end;
  return o;
}

Operand Parser::gen_variable(Var* v) {
  Operand o;
  o.k = Operand::kPlace;
  o.type = v->type;
  o.variable = true;
  o.root = v;
  // A reference parameter's cell holds an address, which is pushed so that the place becomes
  // indirect with offset 0. The load instructions take half the stored offset, so offset 6 is
  // loaded as 3, while lda and lao take it undivided.
  if (v->mode == Mode::kRef) {
    if (v->level == 0) {
      op("ldoa", num(v->offset / 2));
    } else {
      op("loda", num(level_diff(v->level)) + num(v->offset / 2));
    }
    o.place = {false, 0, 0};
  } else {
    o.place = {true, v->level, v->offset};
  }
  // The order of these cases matters. A known range of a for loop is narrower than the declared
  // type, so it is tried first. A for control variable without one still gets its type's bounds,
  // but no hint.
  if (v->for_control && v->for_range) {
    o.ranged = true;
    o.lo = v->for_lo;
    o.hi = v->for_hi;
  } else if (v->type->kind == Kind::kSubrange) {
    o.ranged = true;
    o.lo = v->type->lo;
    o.hi = v->type->hi;
  } else if (is_byte(v->type)) {
    o.ranged = true;
    o.lo = 0;
    o.hi = host(v->type)->kind == Kind::kBoolean ? 1 : 255;
  } else if (host(v->type)->kind == Kind::kEnum) {
    o.ranged = true;
    o.lo = 0;
    // Ordinals start at 0, so an enumeration of three names has the range 0..2.
    o.hi = static_cast<long long>(host(v->type)->names.size()) - 1;
  } else if (!v->for_control) {
    apply_hint(o);
  }
  return o;
}

// The element o[index]: a constant index moves the place; any other is added to the array's
// address, which is pushed first.
void Parser::gen_index(Operand& o, Expr* step) {
  if (o.type->conformant) {
    gen_conformant_index(o, step);
    return;
  }
  Expr* index = step->b;
  Type* a = o.type;
  // The stride is the array's size over its element count: 40 for bounds 1..10 gives 4. The max
  // keeps the divisor at 1 or more when the bounds hold no element.
  long long stride = a->size / std::max(1LL, a->hi - a->lo + 1);
  if (index->is_const()) {
    // No code is emitted. With lower bound 1 and stride 4, a[3] moves the offset by (3 - 1) * 4 =
    // 8.
    o.place.offset += static_cast<int>((index->value.iv - a->lo) * stride);
    return;
  }
  // The lower bound is taken off the address in advance where possible, to save an instruction.
  // With lower bound 1, stride 4 and offset 20, the offset becomes 16 and the index is used as it
  // is. With offset 0 it would become -4, so nothing is folded and the index is decremented at run
  // time.
  long long adjust = -a->lo * stride;
  bool fold = o.place.offset + adjust >= 0;
  // ixa needs the address beneath the index, so a direct place is pushed before the index
  // expression is generated. An indirect place already has its address on the stack; its remaining
  // offset waits in the operand and is applied after the indexing.
  if (o.place.direct) {
    Place p = o.place;
    if (fold) p.offset += static_cast<int>(adjust);
    if (p.level == 0) {
      op("lao", num(p.offset));
    } else {
      op("lda", num(level_diff(p.level)) + num(p.offset));
    }
    o.place = {false, 0, 0};
  } else if (fold) {
    o.place.offset += static_cast<int>(adjust);
  }
  Operand ix = gen(index);
  load(ix);
  if (is_byte(ix.type)) op("ord", "");
  long long lo = a->lo, hi = a->hi;
  // The check sees the index before the lower bound is subtracted, so it uses the declared bounds.
  // It is left out when the known range lies within them, and rely_on is then told that the code
  // depends on that range.
  if (!(ix.ranged && ix.lo >= lo && ix.hi <= hi)) {
    op("chki", num(lo) + num(hi));
    note_check(step->check_at, "index", a->index, lo, hi, source_text(step->first, step->last));
  } else {
    rely_on(index);
  }
  if (!fold && lo != 0) op(lo > 0 ? "deci" : "inci", num(lo > 0 ? lo : -lo));
  op("ixa", num(stride));
}

// ===================================================================== operators

Operand Parser::gen_binary(Expr* e) {
  // A chain a + b + c ... is nested to the left: walked from its first operand without
  // recursion, so a long sum cannot exhaust the compiler's stack.
  std::vector<Expr*> chain;
  Expr* x = e;
  while (x->k == Expr::kBinary) {
    chain.push_back(x);
    x = x->a;
  }
  Operand l = gen(x);
  // Each step takes the result so far as its left operand. For a + b + c the innermost node a + b
  // comes last in the chain and is done first.
  for (size_t i = chain.size(); i-- > 0;) l = gen_binary_step(l, chain[i]);
  return l;
}

Operand Parser::gen_binary_step(Operand l, Expr* e) {
  Tok k = e->op;
  Expr* re = e->b;
  // A left operand that came out constant decides as a folded one does.
  if (e->shortcut && l.k != Operand::kConst) {
    // The left value is on the stack when the jump decides whether the right operand's code runs.
    // Both paths meet at out with one Boolean there, and the left operand's range is dropped
    // because the value may be the right one's.
    load(l);
    int out = code_.new_label();
    jump(k == Tok::kOr ? "iorb" : "andb", out);
    Operand r = gen(re);
    bool r32 = r.eof32;
    load_cond_value(r);
    code_.place(out);
    l.type = t_bool_;
    l.k = Operand::kStack;
    l.eof32 = r32;
    l.ranged = false;
    return l;
  }
  if (l.k != Operand::kConst) load(l);
  Operand out;
  out.k = Operand::kStack;
  out.type = e->type;
  Kind lk = host(l.type)->kind;
  bool sets = lk == Kind::kSet || lk == Kind::kEmptySet;
  bool real = e->type == t_real_;
  // A constant left operand goes first unless the operator takes it as an operand of its own.
  if (l.k == Operand::kConst && !re->is_const()) {
    // 5 + x can be done as x with 5 added, so the 5 waits in the operand. 5 - x needs the 5
    // beneath x, so it is pushed before the right operand's code. A constant in real arithmetic is
    // converted first, which puts it on the stack as a real.
    bool own = k == Tok::kOr || k == Tok::kAnd || (!sets && !real && k == Tok::kPlus);
    if (!own) {
      if (real) convert_to_real(l, false);
      push_const(l);
    }
  }
  Operand r = gen(re);
  // A left constant pushed above has become kStack, so this folds only when neither value is on
  // the stack and none can be left behind there.
  if (l.k == Operand::kConst && r.k == Operand::kConst) return fold_binary(k, l, r, e->at);
  if (sets) {
    // Both ranges are read before anything is pushed, because set_members finds a constant's
    // members only while its kind is still kConst.
    const Iv a = set_members(l), b = set_members(r);
    if (l.k == Operand::kConst) push_const(l);
    load(r);
    op(k == Tok::kPlus ? "uni" : k == Tok::kStar ? "int" : "dif", "");
    // The members: a difference's are the left operand's, an intersection's those of both.
    Iv m = a;
    if (k == Tok::kStar) m = Iv{true, std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
    if (k == Tok::kPlus) {
      // Empty sides are picked out first. Joining the empty range 0..-1 with 5..9 by minimum and
      // maximum would give 0..9 instead of 5..9.
      m = a.lo > a.hi ? b : b.lo > b.hi ? a : Iv{true, std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
    }
    out.ranged = true;
    out.lo = m.lo;
    out.hi = m.hi;
    return out;
  }
  if (k == Tok::kOr || k == Tok::kAnd) {
    // A constant left operand: the result is the right one, or the constant itself.
    if (k == Tok::kOr ? l.iv : !l.iv) {
      // The right operand still runs for its effects, but its value must go. A conditional jump to
      // the very next instruction takes it off the stack whichever way it decides, and the result
      // is a constant with nothing pushed.
      load(r);
      int lab = code_.new_label();
      jump("fjp", lab);
      code_.place(lab);
      out.k = Operand::kConst;
      out.iv = l.iv;
      return out;
    }
    load(r);
    return r;
  }
  Kind rk = host(r.type)->kind;
  if (real) {
    if (l.k == Operand::kConst) {
      convert_to_real(l, false);
      push_const(l);
    }
    load(r);
    // The left value lies under the right one by now, so its conversion has to reach beneath the
    // top, which is what true asks for. The right value is on top and is converted with false.
    if (host(l.type)->kind == Kind::kInteger) convert_to_real(l, true);
    convert_to_real(r, false);
    if (k == Tok::kSlash && !(r.k == Operand::kConst && r.rv != 0)) {
      op("zdvr");
      note_check(e->at, "division", nullptr, 0, 0);
    }
    op(k == Tok::kPlus    ? "addr"
       : k == Tok::kMinus ? "subr"
       : k == Tok::kStar  ? "mpyr"
                          : "divr",
       "");
    return out;
  }
  (void)rk;
  // Integer operations: + and - of a constant become inc and dec.
  Iv range = int_range(k, Iv{l.ranged, l.lo, l.hi}, l.k == Operand::kConst,
                       Iv{r.ranged, r.lo, r.hi}, r.k == Operand::kConst, r.iv);
  out.ranged = range.ranged;
  out.lo = range.lo;
  out.hi = range.hi;
  if (r.k == Operand::kConst && (k == Tok::kPlus || k == Tok::kMinus)) {
    // Subtraction is turned into adding the negated constant: x - 3 gives deci 3, x - (-3) gives
    // inci 3, and x + 0 gives no instruction. The constant itself is not pushed.
    long long c = k == Tok::kPlus ? r.iv : -r.iv;
    if (c > 0) op("inci", num(c));
    if (c < 0) op("deci", num(-c));
    return out;
  }
  if (l.k == Operand::kConst && k == Tok::kPlus) {
    load(r);
    if (l.iv > 0) op("inci", num(l.iv));
    if (l.iv < 0) op("deci", num(-l.iv));
    return out;
  }
  if (l.k == Operand::kConst) push_const(l);
  if (k == Tok::kMod) {
    if (r.k == Operand::kConst) {
      // A power of two has a single bit set, so 8 & 7 is 0. Masking then works for negative values
      // too: -3 & 7 is 5, which is -3 mod 8.
      bool power2 = (r.iv & (r.iv - 1)) == 0;
      if (known_nonneg(l)) {
        rely_on(e->a);
        ldc_int(r.iv);
        op("modi", "");
      } else if (power2) {
        // Two's complement: the low bits are the non-negative remainder.
        ldc_int(r.iv - 1);
        op("andi", "");
      } else if (r.iv <= 16384) {
        ldc_int(r.iv);
        op("modi", "");
        op("inci", num(r.iv));
        ldc_int(r.iv);
        op("modi", "");
      } else {
        ldc_int(r.iv);
        mod_fixup_routine_call(e->at);
      }
      return out;
    }
    load(r);
    // With a left operand known not to be negative, only the divisor needs checking: zero and
    // negative values stop at chki, and modi then gives the result directly.
    if (known_nonneg(l)) {
      rely_on(e->a);
      op("chki", " 1 32767");
      note_check(e->at, "mod", nullptr, 1, 32767);
      op("modi", "");
    } else {
      mod_fixup_routine_call(e->at);
    }
    return out;
  }
  load(r);
  if (k == Tok::kDiv && !(r.k == Operand::kConst && r.iv != 0)) {
    op("zdvi");
    note_check(e->at, "division", nullptr, 0, 0);
  }
  op(k == Tok::kPlus ? "addi" : k == Tok::kMinus ? "subi" : k == Tok::kStar ? "mpyi" : "divi", "");
  return out;
}

Operand Parser::gen_compare(Expr* e) {
  Tok k = e->op;
  Operand out;
  out.k = Operand::kStack;
  out.type = t_bool_;
  Operand l = gen(e->a);
  Kind lk = host(l.type)->kind, rk = host(e->b->type)->kind;
  bool real = (lk == Kind::kInteger || lk == Kind::kReal) &&
              (rk == Kind::kInteger || rk == Kind::kReal) &&
              (lk == Kind::kReal || rk == Kind::kReal);
  // Booleans are compared as the integers 0 and 1 (the machine refuses < and > on them).
  auto push_left = [&] {
    if (real) {
      convert_to_real(l, false);
    } else if (lk == Kind::kBoolean) {
      l.type = t_int_;
    }
    push_const(l);
  };
  if (l.k != Operand::kConst) {
    load(l);
    // The conversion works on the top of the stack, so it must come before the right operand's
    // code.
    if (lk == Kind::kBoolean) op("ord");
  } else if (!e->b->is_const()) {
    push_left();
  }
  Operand r = gen(e->b);
  if (l.k == Operand::kConst && r.k == Operand::kConst && is_ordinal(l.type) &&
      is_ordinal(r.type)) {
    Operand v;
    v.k = Operand::kConst;
    v.type = t_bool_;
    v.iv = compare_values(k, l.iv, r.iv);
    return v;
  }
  if (l.k == Operand::kConst) push_left();
  static const char* names[] = {"equ", "neq", "les", "leq", "grt", "geq"};
  int which = k == Tok::kEq   ? 0
              : k == Tok::kNe ? 1
              : k == Tok::kLt ? 2
              : k == Tok::kLe ? 3
              : k == Tok::kGt ? 4
                              : 5;
  std::string suffix;
  char letter;
  if (real) {
    load(r);
    if (lk == Kind::kInteger && l.type != t_real_) convert_to_real(l, true);
    convert_to_real(r, false);
    letter = 'r';
  } else if (lk == Kind::kBoolean) {
    load(r);
    op("ord");
    letter = 'i';
  } else {
    load(r);
    letter = type_letter(l.type);
    // Strings are compared as blocks of memory, and the instruction needs their length as an
    // argument.
    if (lk == Kind::kArray || lk == Kind::kString) {
      letter = 'm';
      suffix = num(string_length(l.type));
    }
  }
  op(std::string(names[which]) + letter, suffix);
  return out;
}

Operand Parser::gen_in(Expr* e) {
  Operand out;
  out.k = Operand::kStack;
  out.type = t_bool_;
  Operand l = gen(e->a);
  if (l.k != Operand::kConst) {
    load(l);
    // A byte value is widened here, while it is on top, because inn and the integer comparisons
    // below take an integer.
    if (is_byte(l.type)) op("ord");
  } else if (!e->b->is_const()) {
    push_const(l);
  }
  Operand r = gen(e->b);
  if (r.k != Operand::kConst) {
    if (l.k == Operand::kConst) push_const(l);
    load(r);
    op("inn", "");
    return out;
  }
  if (l.k == Operand::kConst) return fold_in(l, r);
  long long lo = 1LL << 40, hi = -(1LL << 40);
  for (auto& [a, b] : r.set_ranges) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  }
  // The value to be looked up is already on the stack and has to be removed, which the jump to the
  // next instruction does.
  if (r.set_ranges.empty()) {
    // Nothing is in the empty set.
    int lab = code_.new_label();
    jump("fjp", lab);
    code_.place(lab);
    out.k = Operand::kConst;
    out.iv = 0;
    return out;
  }
  // The members fit one 64-element window: test the value moved into it.
  long long base = (lo >= 0 && hi <= 63) ? 0 : lo;
  if (hi - base <= 63) {
    if (base > 0) op("deci", num(base));
    if (base < 0) op("inci", num(-base));
    Operand s;
    s.k = Operand::kConst;
    s.type = r.type;
    s.set = 0;
    for (auto& [a, b] : r.set_ranges) {
      for (long long m = a; m <= b; ++m) s.set |= 1ULL << (m - base);
    }
    ldc_const(s);
    op("inn", "");
    return out;
  }
  // Wider sets: comparisons against each member or range.
  int t = temp(8) / 2;
  op("stri", num(0) + num(t));
  int yes = code_.new_label(), done = code_.new_label();
  for (auto& [a, b] : r.set_ranges) {
    op("lodi", num(0) + num(t));
    if (a == b) {
      ldc_int(a);
      // fjp jumps on false, so the tests are reversed: not equal being false means a match. For a
      // range, a failed >= a goes on to the next entry, and a failed > b means that the value lies
      // inside.
      op("neqi", "");
      jump("fjp", yes);
    } else {
      int no = code_.new_label();
      ldc_int(a);
      op("geqi", "");
      jump("fjp", no);
      op("lodi", num(0) + num(t));
      ldc_int(b);
      op("grti", "");
      jump("fjp", yes);
      code_.place(no);
    }
  }
  op("ldcb", " 0");
  jump("ujp", done);
  code_.place(yes);
  op("ldcb", " 1");
  code_.place(done);
  return out;
}

// A set value's members: those of a constant, or the range worked out for it; any of the
// machine's 0..63 when nothing is known. Empty when lo > hi.
Iv Parser::set_members(const Operand& o) {
  if (o.k == Operand::kConst) {
    if (o.set == 0) return Iv{true, 0, -1};
    // The lowest and highest set bits give the range. For the members 3 and 7 there are 3 zeros
    // below and 56 above, hence 3 and 63 - 56 = 7.
    return Iv{true, std::countr_zero(o.set), 63 - std::countl_zero(o.set)};
  }
  if (o.ranged) return Iv{true, o.lo, o.hi};
  return Iv{true, 0, 63};
}

// Members computed at run time go into the machine's 0..63 or stop the run: the set would
// silently lack them. A range lo..hi with lo > hi is empty whatever its bounds.
Operand Parser::gen_set(Expr* e) {
  Operand o = e->value;
  Iv members = set_members(o);
  // The known range grows to cover each new element, cut to 0..63 as the run-time checks would. An
  // empty range so far is replaced and not merged, since its bounds 0 and -1 are no members.
  auto add = [&](long long lo, long long hi) {
    lo = std::max(lo, 0LL);
    hi = std::min(hi, 63LL);
    if (lo > hi) return;
    if (members.lo > members.hi) {
      members = Iv{true, lo, hi};
      return;
    }
    members.lo = std::min(members.lo, lo);
    members.hi = std::max(members.hi, hi);
  };
  bool emitted = false;
  // The arguments come in pairs, first and last of a range; a null second one means a single
  // member.
  for (size_t i = 0; i + 1 < e->args.size(); i += 2) {
    Expr* a = e->args[i];
    Expr* b = e->args[i + 1];
    Operand lo = gen(a);
    if (lo.k == Operand::kConst) {
      push_const(lo);
    } else {
      load(lo);
      if (is_byte(lo.type)) op("ord");
    }
    const bool lo_fits = lo.ranged && lo.lo >= 0 && lo.hi <= 63;
    if (b) {
      Operand hi = gen(b);
      load(hi);
      if (is_byte(hi.type)) op("ord");
      // Only the lower end's minimum and the upper end's maximum matter. If the first is in 0..100
      // and the last in 5..60, a range that is not empty starts at 60 or below, so both ends fit.
      // Otherwise srg does the check.
      if (lo.ranged && lo.lo >= 0 && hi.ranged && hi.hi <= 63) {
        rely_on(a);
        rely_on(b);
        op("rng", "");
      } else {
        csp("srg");
        note_check(a->at, "member", const_cast<Type*>(host(a->type)), 0, 63);
      }
      add(lo.ranged ? lo.lo : 0, hi.ranged ? hi.hi : 63);
    } else {
      if (!lo_fits) {
        op("chki", " 0 63");
        note_check(a->at, "member", const_cast<Type*>(host(a->type)), 0, 63);
      } else {
        rely_on(a);
      }
      op("sgs");
      add(lo.ranged ? lo.lo : 0, lo.ranged ? lo.hi : 63);
    }
    // Each element makes a set of its own, joined to the one beneath it. The first has nothing to
    // join, and the constant members are added once at the end.
    if (emitted) op("uni", "");
    emitted = true;
  }
  if (o.set != 0) {
    ldc_const(o);
    op("uni", "");
  }
  o.k = Operand::kStack;
  o.ranged = true;
  o.lo = members.lo;
  o.hi = members.hi;
  return o;
}

// ===================================================================== calls

void Parser::gen_routine_argument(Expr* e) {
  if (e->wrapper >= 0) {
    code_.op_address_of("lda", " 0", std_wrapper(e->wrapper));
    return;
  }
  Routine* r = e->routine;
  // A routine that is itself a parameter is passed on by loading the value this block received, so
  // its static link and code address stay those of the original argument.
  if (r->formal) {
    Var* v = r->formal;
    if (v->level == 0) {
      op("ldoa", num(v->offset / 2));
    } else {
      op("loda", num(level_diff(v->level)) + num(v->offset / 2));
    }
    return;
  }
  // The static link the routine will need, and its entry's code address.
  code_.op_address_of("lda", num(cur_->level - (r->level - 1)), r->label);
}

Operand Parser::gen_call(Expr* e) {
  Routine* r = e->routine;
  Operand o;
  o.k = Operand::kStack;
  o.type = e->type;
  if (r->formal) {
    // The mark's static link is set by the trampoline from the parameter's value.
    op("mst", " 0");
  } else if (!r->external) {
    // The routine's surrounding block is one level above its own. A routine of level 2 called from
    // level 3 gives 3 - 1 = 2 links to follow; one calling itself at level 2 gives 1.
    op("mst", num(cur_->level - (r->level - 1)));
  }
  for (size_t i = 0; i < e->args.size() && i < r->params.size(); ++i) {
    Expr* x = e->args[i];
    if (!x) continue;
    const Param& p = r->params[i];
    if (p.routine) {
      gen_routine_argument(x);
      continue;
    }
    Type* t = p.var->type;
    Operand a = gen(x);
    if (p.ref) {
      // The called routine may store through the reference, so the call counts as a store of an
      // unknown value. For an entire array its innermost elements are noted as well, with path 1,
      // because hints for elements are kept apart from those of whole variables.
      note_store(a, nullptr);
      if (a.path == 0 && a.type && a.type->kind == Kind::kArray) {
        Operand el = a;
        el.path = 1;
        while (el.type->kind == Kind::kArray) el.type = el.type->base;
        note_store(el, nullptr);
      }
      push_address(a);
      if (t->conformant) push_descriptor(a, t);
      if ((t->kind == Kind::kText || t->kind == Kind::kFile) && x->k != Expr::kVar) {
        // A file in an array, a record or the heap is opened before the routine can reset or
        // rewrite it through the parameter (its own block's end closes it).
        FileRef f{nullptr, -1, t->kind == Kind::kText, t->kind == Kind::kText ? t_char_ : t->base};
        f.component = x;
        f.temp = temp(8);
        // The address worked out for the argument is saved, so that opening the file and pushing
        // it afterwards both use it without running the designator's code, and its side effects,
        // again.
        op("stra", num(0) + num(f.temp / 2));
        open_component(f);
        push_file(f);
      }
      if (r->external) {
        if (t->kind == Kind::kText || t->kind == Kind::kFile) {
          op("csp", "         pfp");
        } else {
          op("arga");
        }
      }
      continue;
    }
    bool structured = t->kind == Kind::kArray || t->kind == Kind::kRecord;
    if (structured) {
      load(a);
      if (t->conformant) push_descriptor(a, t);
      if (r->external) op("arga");
      continue;
    }
    bool to_real = host(t)->kind == Kind::kReal;
    // An integer constant is turned into a real one before it is pushed; any other integer can be
    // converted only once it is on the stack.
    if (to_real && a.k == Operand::kConst) convert_to_real(a, false);
    load(a);
    if (to_real) convert_to_real(a, false);
    range_check(t, a, e->arg_at[i], "parameter " + p.var->name + " of " + r->name);
    if (r->external) op(std::string("arg") + type_letter(t));
  }
  int cells = r->param_cells;
  if (r->external) {
    char letter = r->function ? type_letter(r->result) : 'p';
    op(std::string("cup") + letter, num(cells) + " '" + r->external_name + "'");
  } else if (r->formal) {
    // The routine's value goes on top of the arguments, which is why the call counts one cell more
    // than the parameters. The trampoline for that number of cells takes it from there.
    Var* v = r->formal;
    if (v->level == 0) {
      op("ldoa", num(v->offset / 2));
    } else {
      op("loda", num(level_diff(v->level)) + num(v->offset / 2));
    }
    code_.call(cells + 1, trampoline(cells), r->function);
  } else {
    code_.call(cells, r->label, r->function);
  }
  // An operand standing for the result variable is made up just to ask for its hint, and the range
  // found describes the call's value. A formal routine is left out, as the one actually called is
  // not known here.
  if (r->function && r->result_var && !r->formal) {
    Operand res;
    res.root = r->result_var;
    res.type = r->result;
    apply_hint(res);
    o.ranged = res.ranged;
    o.lo = res.lo;
    o.hi = res.hi;
  }
  return o;
}

// A real argument that ln (strictly positive) or sqrt (not negative) provably accepts: a
// constant, or an integer whose range is known.
bool Parser::in_real_domain(const Operand& a, bool positive) const {
  const bool integer = host(a.type)->kind == Kind::kInteger;
  if (a.k == Operand::kConst) {
    const double x = integer ? static_cast<double>(a.iv) : a.rv;
    return positive ? x > 0 : x >= 0;
  }
  // A real that is not constant is not proved, whatever it holds. An integer known to be 0..9 is
  // accepted for sqrt but not for ln, which needs a lower bound above 0.
  return integer && a.ranged && (positive ? a.lo > 0 : a.lo >= 0);
}

// The real on top checked by the machine's rck before the operation that needs it valid.
void Parser::real_check(RealCheck kind, Position at, const char* what) {
  // The number of the check is pushed above the real. After the call the real is on top again for
  // the operation that follows, so this must come directly before that operation.
  ldc_int(static_cast<int>(kind));
  csp("rck");
  note_check(at, what, nullptr, 0, 0);
}

Operand Parser::gen_std(Expr* e) {
  Std s = e->std;
  Operand o;
  o.k = Operand::kStack;
  o.type = e->type;
  if (s == fArgc) {
    csp("agc");
    op("inci", " 1");
    return o;
  }
  if (s == fEof || s == fEoln || s == fFerror) {
    const FileRef& f = e->file;
    if (!f.var && f.key == kInputKey && s != fFerror) look_at_input();
    if (s == fFerror) {
      push_file(f);
    } else {
      push_file_for(f, s == fEof ? FileUse::kEof : FileUse::kEoln);
    }
    // A file other than Input may be in generation mode, where ISO's eof is true and its eoln an
    // error: the machine's eof and eln know no modes (and refuse Output).
    const bool input = !f.var && f.key == kInputKey;
    if (s == fEof && input) {
      csp("eof");
      o.eof32 = true;
    } else if (s == fEof) {
      csp("eog");
    } else if (s == fEoln) {
      csp(f.standard() ? "eln" : "elm");
    } else {
      csp("err");
      // The call leaves a number; comparing it with 0 makes the Boolean result, true for any other
      // value.
      ldc_int(0);
      op("neqi", "");
    }
    return o;
  }
  if (s == fSystem) {
    Operand a = e->a->value;
    if (e->a->is_const() && a.sv.size() <= kStringPiece) {
      // A character constant keeps its value in iv, so it is made into a string of one character
      // before being written out.
      if (host(a.type)->kind == Kind::kChar) a.sv = std::string(1, static_cast<char>(a.iv));
      op("lca", "'" + a.sv + "'");
      csp("sys");
      return o;
    }
    // The command text needs its zero byte: the string is copied into a temporary first.
    int n = static_cast<int>(string_length(e->a->type));
    // For a text of 3 characters the temporary has 4 bytes: the text fills bytes 0 to 2 and the
    // zero goes to byte 3. The target address is pushed before the string is generated, since movi
    // takes both.
    int t = temp(n + 1);
    op("lda", num(0) + num(t));
    a = gen(e->a);
    load(a);
    op("movi", num(n));
    op("lda", num(0) + num(t + n));
    op("ldcc", " $00");
    op("stoc", "");
    op("lda", num(0) + num(t));
    csp("sys");
    return o;
  }
  Operand a = gen(e->a);
  Kind k = host(a.type)->kind;
  switch (s) {
    case fAbs:
    case fSqr:
      load(a);
      op(std::string(s == fAbs ? "abs" : "sqr") + (k == Kind::kInteger ? "i" : "r"));
      if (k == Kind::kInteger) {
        Iv r = abs_sqr_range(s, Iv{a.ranged, a.lo, a.hi});
        o.ranged = r.ranged;
        o.lo = r.lo;
        o.hi = r.hi;
      }
      return o;
    case fSin:
    case fCos:
    case fExp:
    case fLn:
    case fSqrt:
    case fArctan: {
      const bool domain = s == fLn || s == fSqrt;
      const bool proved = domain && in_real_domain(a, s == fLn);
      load(a);
      convert_to_real(a, false);
      if (domain && !proved) {
        real_check(s == fLn ? RealCheck::kLn : RealCheck::kSqrt, e->at, s == fLn ? "ln" : "sqrt");
      } else if (proved) {
        rely_on(e->a);
      }
      // The names are picked by distance from fSin, so the enumerators from fSin to fArctan must
      // stay consecutive and in this order.
      static const char* names[] = {"sin", "cos", "exp", "log", "sqt", "atn"};
      csp(names[s - fSin]);
      return o;
    }
    case fOdd:
      load(a);
      op("odd");
      return o;
    case fOrd:
      load(a);
      if (is_byte(a.type)) op("ord");
      o.ranged = a.ranged;
      o.lo = a.lo;
      o.hi = a.hi;
      // A byte value without a known range still lies in 0..255, which may spare a later check on
      // the integer.
      if (is_byte(a.type) && !o.ranged) {
        o.ranged = true;
        o.lo = 0;
        o.hi = 255;
      }
      return o;
    case fChr:
      load(a);
      if (!(a.ranged && a.lo >= 0 && a.hi <= 255)) {
        op("chki", " 0 255");
        note_check(e->at, "value", nullptr, 0, 255, "the argument of chr");
      } else {
        rely_on(e->a);
      }
      op("chr");
      return o;
    case fSucc:
    case fPred: {
      // The argument is checked before it moves: succ(maxint) would wrap, a char's would
      // carry out of its byte.
      const bool succ = s == fSucc;
      long long lo, hi;
      ordinal_bounds(host(a.type), lo, hi);
      // For ordinals 0..2, succ accepts 0..1 and pred accepts 1..2. The instruction tests these
      // narrowed bounds, while note_check receives the full ones.
      const long long from = succ ? lo : lo + 1, to = succ ? hi - 1 : hi;
      load(a);
      const bool byte = is_byte(a.type);
      if (!(a.ranged && a.lo >= from && a.hi <= to)) {
        op(byte ? "chkc" : "chki", num(from) + num(to));
        note_check(e->at, succ ? "succ" : "pred", const_cast<Type*>(host(a.type)), lo, hi);
      } else {
        rely_on(e->a);
      }
      op(std::string(succ ? "inc" : "dec") + type_letter(a.type), " 1");
      if (byte) op("ord");
      if (a.ranged) {
        o.ranged = true;
        // After the check the argument lies within from..to, so its range is cut to that before
        // moving: 0..2 under succ becomes 0..1 and the result 1..2.
        o.lo = std::max(a.lo, from) + (succ ? 1 : -1);
        o.hi = std::min(a.hi, to) + (succ ? 1 : -1);
      }
      return o;
    }
    case fTrunc:
    case fRound:
      load(a);
      // The check comes before the conversion, while the real is still on the stack.
      real_check(s == fTrunc ? RealCheck::kTrunc : RealCheck::kRound, e->at,
                 s == fTrunc ? "trunc" : "round");
      op(s == fTrunc ? "trc" : "rnd");
      return o;
    default: return o;
  }
}

}  // namespace zuvu::pc::detail
