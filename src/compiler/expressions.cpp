// Expressions: value ranges, designators, operators and their code.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// ===================================================================== value ranges

// The key of the range a designator's value is kept under, or -1 when it is not tracked:
// integer variables of the program's blocks and function results (path 0), and all elements of
// an integer array variable together (path 1).
int Parser::range_key(const Operand& o) const {
  if (!o.root || o.path == 2) return -1;
  Var* v = o.root;
  if (v->mode != Mode::kLocal && v->mode != Mode::kResult) return -1;
  if (o.type == nullptr || o.type->kind != Kind::kInteger) return -1;
  // Variables are numbered by their place in the store, the same in every walk.
  auto it = var_index_.find(v);
  if (it == var_index_.end()) {
    for (size_t i = var_index_.size(); i < st_.vars.size(); ++i) {
      var_index_[&st_.vars[i]] = static_cast<int>(i);
    }
    it = var_index_.find(v);
    if (it == var_index_.end()) return -1;
  }
  int index = it->second;
  if (o.path == 0) return v->type->kind == Kind::kInteger ? index * 2 : -1;
  return index * 2 + 1;
}

// Records a store of `value` (nullptr: a value the compiler cannot see) into `dest`.
void Parser::note_store(const Operand& dest, const Operand* value) {
  int key = range_key(dest);
  if (key < 0) return;
  Rng& r = results_[key];
  if (r.full) return;
  if (!value || !value->ranged) {
    r.full = true;
    return;
  }
  if (value->lo > value->hi) return;  // a value from a variable not yet stored to
  if (r.empty()) {
    r.lo = value->lo;
    r.hi = value->hi;
  } else {
    r.lo = std::min(r.lo, value->lo);
    r.hi = std::max(r.hi, value->hi);
  }
}

void Parser::apply_hint(Operand& o) const {
  int key = range_key(o);
  if (key < 0) return;
  auto it = hints_.find(key);
  if (it == hints_.end()) {
    // Nothing stored yet under the current assumptions: the least assumption.
    o.ranged = true;
    o.lo = 1;
    o.hi = 0;
    return;
  }
  if (it->second.full) return;
  o.ranged = true;
  o.lo = it->second.lo;
  o.hi = it->second.hi;
}

// ===================================================================== designators

void Parser::apply_pending(Place& p) {
  if (p.direct || p.offset == 0) {
    p.offset = 0;
    return;
  }
  if (p.offset % 8 == 0) {
    op("inca", num(p.offset / 8));
  } else {
    op("incr", num(p.offset));
  }
  p.offset = 0;
}

void Parser::push_address(Operand& o) {
  if (o.k == Operand::kConst) {
    ldc_const(o);
    o.k = Operand::kStack;
    return;
  }
  if (o.k == Operand::kStack) return;
  Place& p = o.place;
  if (p.direct) {
    if (p.level == 0) {
      op("lao", num(p.offset), 1);
    } else {
      op("lda", num(level_diff(p.level)) + num(p.offset), 1);
    }
  } else {
    apply_pending(p);
  }
  o.k = Operand::kStack;
}

void Parser::load(Operand& o) {
  if (o.k == Operand::kConst) {
    ldc_const(o);
    o.k = Operand::kStack;
    return;
  }
  if (o.k == Operand::kStack) {
    if (o.eof32) {
      // eof's true is 32: made 1 before it is kept or compared.
      op("ldcb", " 0", 1);
      op("neqc", "", -1);
      o.eof32 = false;
    }
    return;
  }
  Type* t = o.type;
  Kind k = host(t)->kind;
  if (k == Kind::kArray || k == Kind::kRecord || k == Kind::kText || k == Kind::kFile ||
      k == Kind::kString) {
    push_address(o);
    return;
  }
  char l = type_letter(t);
  bool byte = l == 'b' || l == 'c';
  Place& p = o.place;
  if (p.direct) {
    int q = byte ? p.offset : p.offset / 2;
    if (p.level == 0) {
      op(std::string("ldo") + l, num(q), 1);
    } else {
      op(std::string("lod") + l, num(level_diff(p.level)) + num(q), 1);
    }
  } else {
    op(std::string("ind") + l, num(p.offset));
    p.offset = 0;
  }
  o.k = Operand::kStack;
}

bool Parser::field_of_with(const std::string& lower, Operand& o) {
  for (size_t i = with_.size(); i-- > 0;) {
    const WithEntry& w = with_[i];
    for (const Field& f : w.record->fields) {
      if (f.lower != lower) continue;
      o = Operand{};
      o.k = Operand::kPlace;
      o.type = f.type;
      o.variable = true;
      o.first = static_cast<long>(pos_);
      if (w.via_temp) {
        op("loda", num(level_diff(w.temp_level)) + num(w.temp_offset / 2), 1);
        o.place = {false, 0, f.offset};
      } else {
        o.place = w.place;
        o.place.offset += f.offset;
      }
      return true;
    }
  }
  return false;
}

Operand Parser::variable_ident(Symbol* s, const Token& t) {
  Var* v = s->var;
  v->used = true;
  Operand o;
  o.k = Operand::kPlace;
  o.type = v->type;
  o.variable = true;
  o.root = v;
  if (&t >= toks_.data() && &t < toks_.data() + toks_.size()) o.first = &t - toks_.data();
  if (v->mode == Mode::kRef) {
    if (v->level == 0) {
      op("ldoa", num(v->offset / 2), 1);
    } else {
      op("loda", num(level_diff(v->level)) + num(v->offset / 2), 1);
    }
    o.place = {false, 0, 0};
  } else {
    o.place = {true, v->level, v->offset};
  }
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
    o.hi = static_cast<long long>(host(v->type)->names.size()) - 1;
  } else if (!v->for_control) {
    apply_hint(o);
  }
  return o;
}

// Whether the tokens up to the end of the current index are a constant expression: literals,
// constant names (not hidden by a with statement's field) and arithmetic on them.
bool Parser::constant_ahead() {
  int nest = 0;
  for (size_t i = pos_; i < toks_.size(); ++i) {
    const Token& t = toks_[i];
    switch (t.kind) {
      case Tok::kInteger:
      case Tok::kReal:
      case Tok::kString:
      case Tok::kPlus:
      case Tok::kMinus:
      case Tok::kStar:
      case Tok::kDiv:
      case Tok::kMod: break;
      case Tok::kLParen: ++nest; break;
      case Tok::kRParen:
        if (--nest < 0) return false;
        break;
      case Tok::kRBrack:
      case Tok::kComma: return nest == 0;
      case Tok::kIdent: {
        for (const WithEntry& w : with_) {
          for (const Field& f : w.record->fields) {
            if (f.lower == t.lower) return false;
          }
        }
        Symbol* s = lookup(t.lower);
        if (!s || s->kind != SymKind::kConst) return false;
        break;
      }
      default: return false;
    }
  }
  return false;
}

Operand Parser::designator_rest(Operand o) {
  for (;;) {
    if (o.type == nullptr) o.type = t_error_;
    Position at = tok().at;
    if (is(Tok::kLBrack)) {
      const std::string array_text = source_text(o.first, pos_);
      next();
      do {
        const Position index_at = tok().at;
        if (o.type->kind != Kind::kArray) {
          if (o.type != t_error_) error(at, "only an array can be indexed");
          Operand skip = expression();
          (void)skip;
          o.type = t_error_;
          continue;
        }
        Type* a = o.type;
        long long stride = a->size / std::max(1LL, a->hi - a->lo + 1);
        // The element's address is the array's own moved by the index. A direct array whose
        // index is not a constant needs its address on the stack before the index's code.
        long long adjust = -a->lo * stride;
        bool fold = false;
        // The direct array's address, moved down by the low bound where it stays >= 0.
        auto push_base = [&] {
          Operand b = o;
          fold = b.place.offset + adjust >= 0;
          if (fold) b.place.offset += static_cast<int>(adjust);
          push_address(b);
          o.place = {false, 0, 0};
        };
        bool base_first = o.place.direct && !constant_ahead();
        if (base_first) push_base();
        Operand ix = expression();
        if (!compatible(a->index, ix.type)) {
          error(at, "the index's type does not match the array's index type");
        }
        if (ix.k == Operand::kConst) {
          if (ix.iv < a->lo || ix.iv > a->hi) {
            error(at, "the index " + std::to_string(ix.iv) + " is outside the array's bounds " +
                          std::to_string(a->lo) + ".." + std::to_string(a->hi));
          }
          long long offset = (ix.iv - (fold ? 0 : a->lo)) * stride;
          if (offset >= 0) {
            o.place.offset += static_cast<int>(offset);
          } else {
            // below an address moved down by the array's low bound
            apply_pending(o.place);
            ldc_int(ix.iv);
            op("ixa", num(stride), -1);
          }
        } else {
          load(ix);
          if (is_byte(ix.type)) op("ord", "");
          if (o.place.direct) {
            // A constant that the look ahead did not recognise: the index waits in a temporary.
            int t = temp(8) / 2;
            op("stri", num(0) + num(t), -1);
            push_base();
            op("lodi", num(0) + num(t), 1);
          } else if (!base_first) {
            fold = o.place.offset + adjust >= 0;
            if (fold) o.place.offset += static_cast<int>(adjust);
          }
          long long lo = a->lo, hi = a->hi;
          if (!(ix.ranged && ix.lo >= lo && ix.hi <= hi)) {
            op("chki", num(lo) + num(hi));
            note_check(index_at, "index", a->index, lo, hi, array_text);
          }
          if (!fold && lo != 0) op(lo > 0 ? "deci" : "inci", num(lo > 0 ? lo : -lo));
          op("ixa", num(stride), -1);
        }
        o.type = a->base;
        if (o.path == 0) o.path = 1;
      } while (accept(Tok::kComma));
      expect(Tok::kRBrack);
      continue;
    }
    if (is(Tok::kDot)) {
      next();
      if (o.type->kind != Kind::kRecord) {
        if (o.type != t_error_) error(at, "only a record has fields");
        expect(Tok::kIdent);
        o.type = t_error_;
        continue;
      }
      const Field* f = nullptr;
      if (is(Tok::kIdent)) {
        for (const Field& x : o.type->fields) {
          if (x.lower == tok().lower) f = &x;
        }
        if (!f) error(tok().at, "the record has no field '" + tok().text + "'");
      }
      expect(Tok::kIdent, "a field name");
      if (!f) {
        o.type = t_error_;
        continue;
      }
      o.place.offset += f->offset;
      o.type = f->type;
      o.ranged = false;
      o.path = 2;
      continue;
    }
    if (is(Tok::kCaret)) {
      next();
      Type* t = o.type;
      if (t->kind == Kind::kPointer) {
        const std::string pointer_text = source_text(o.first, pos_ - 1);
        const Position pointer_at = o.first >= 0 ? toks_[static_cast<size_t>(o.first)].at : at;
        load(o);
        op("chka", " 0 0");
        note_check(pointer_at, "pointer", t, 0, 0, pointer_text);
        o.k = Operand::kPlace;
        o.place = {false, 0, 0};
        o.type = t->base;
      } else if (t->kind == Kind::kText || t->kind == Kind::kFile) {
        if (o.root && o.root->program_file && o.root->lower == "input") look_at_input();
        o.type = t->kind == Kind::kText ? t_char_ : t->base;
      } else {
        if (t != t_error_) error(at, "'^' needs a pointer or a file");
        o.type = t_error_;
      }
      o.ranged = false;
      o.path = 2;
      continue;
    }
    break;
  }
  if (o.type == nullptr) o.type = t_error_;
  if (o.type->kind == Kind::kSubrange) {
    o.ranged = true;
    o.lo = o.type->lo;
    o.hi = o.type->hi;
  } else if (!(o.root && o.root->for_control)) {
    if (o.type != (o.root ? o.root->type : nullptr)) o.ranged = false;
  }
  if (o.path == 1 && o.type->kind == Kind::kInteger) {
    o.ranged = false;
    apply_hint(o);
  }
  o.last = pos_;
  return o;
}

// ===================================================================== expressions

bool Parser::compatible(Type* a, Type* b) {
  if (a == t_error_ || b == t_error_) return true;
  const Type* ha = host(a);
  const Type* hb = host(b);
  if (ha == hb) return true;
  if (ha->kind == hb->kind) {
    switch (ha->kind) {
      case Kind::kInteger:
      case Kind::kReal:
      case Kind::kBoolean:
      case Kind::kChar: return true;
      case Kind::kSet: return compatible(ha->base, hb->base);
      default: break;
    }
  }
  if ((ha->kind == Kind::kSet && hb->kind == Kind::kEmptySet) ||
      (hb->kind == Kind::kSet && ha->kind == Kind::kEmptySet)) {
    return true;
  }
  if ((ha->kind == Kind::kPointer && hb->kind == Kind::kNil) ||
      (hb->kind == Kind::kPointer && ha->kind == Kind::kNil)) {
    return true;
  }
  if (is_string(ha) && is_string(hb)) return string_length(ha) == string_length(hb);
  return false;
}

bool Parser::assignable(Type* target, Operand& v, Position at) {
  if (target == t_error_ || v.type == t_error_) return false;
  Kind tk = host(target)->kind, vk = host(v.type)->kind;
  if (tk == Kind::kReal && vk == Kind::kInteger) return true;
  if (v.type->kind == Kind::kString && host(target)->kind == Kind::kChar && v.sv.size() == 1) {
    return true;
  }
  if (!compatible(target, v.type)) {
    if (is_string(target) && is_string(v.type)) {
      error(at, "the string has " + std::to_string(string_length(v.type)) +
                    " characters; the variable holds " + std::to_string(string_length(target)));
    } else {
      error(at, "cannot assign " + type_name(v.type) + " to " + type_name(target));
    }
    return false;
  }
  if (tk == Kind::kArray && host(target) != host(v.type) && !is_string(target)) {
    error(at, "the arrays are of different types");
    return false;
  }
  if (v.k == Operand::kConst && is_ordinal(target)) {
    long long lo, hi;
    ordinal_bounds(target, lo, hi);
    if (v.iv < lo || v.iv > hi) {
      error(at, "the value " + std::to_string(v.iv) + " is outside the range " +
                    std::to_string(lo) + ".." + std::to_string(hi));
      return false;
    }
  }
  return true;
}

void Parser::range_check(Type* target, Operand& v, Position at, const std::string& what) {
  if (target->kind != Kind::kSubrange) return;
  if (v.ranged && v.lo >= target->lo && v.hi <= target->hi) return;
  if (v.k == Operand::kConst) return;
  op(is_byte(target) ? "chkc" : "chki", num(target->lo) + num(target->hi));
  note_check(at, "value", target, target->lo, target->hi, what);
}

std::string Parser::source_text(long first, size_t last) const {
  if (first < 0 || static_cast<size_t>(first) >= toks_.size()) return {};
  const Position from = toks_[static_cast<size_t>(first)].at;
  std::string_view line = src_.line(from.line);
  size_t start = static_cast<size_t>(from.column - 1);
  if (start >= line.size()) return {};
  size_t end = line.size();
  if (last < toks_.size() && toks_[last].at.line == from.line &&
      toks_[last].at.column > from.column)
    end = static_cast<size_t>(toks_[last].at.column - 1);
  std::string_view text = line.substr(start, end - start);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

void Parser::convert_to_real(Operand& o, bool below_top) {
  if (host(o.type)->kind != Kind::kInteger) return;
  if (o.k == Operand::kConst) {
    o.rv = static_cast<double>(o.iv);
    o.type = t_real_;
    return;
  }
  op(below_top ? "flo" : "flt");
  o.type = t_real_;
}

Operand Parser::expression() {
  Depth d(*this);
  if (!d.ok) {
    skip_to({Tok::kSemi});
    Operand e;
    e.type = t_error_;
    return e;
  }
  Position at = tok().at;
  o_at_ = at;
  Operand l = simple_expression();
  Tok k = tok().kind;
  if (k == Tok::kEq || k == Tok::kNe || k == Tok::kLt || k == Tok::kLe || k == Tok::kGt ||
      k == Tok::kGe || k == Tok::kIn) {
    Position oat = tok().at;
    next();
    if (k == Tok::kIn) {
      if (l.k != Operand::kConst) {
        load(l);
        if (is_byte(l.type)) op("ord");
      }
      Operand r = simple_expression();
      return membership(l, r, oat);
    }
    if (l.k != Operand::kConst) {
      load(l);
      if (host(l.type)->kind == Kind::kBoolean) op("ord");
    }
    Operand r = simple_expression();
    return compare(k, l, r, oat);
  }
  return l;
}

Operand Parser::simple_expression() {
  Position at = tok().at;
  bool neg = false;
  if (is(Tok::kMinus) || is(Tok::kPlus)) {
    neg = is(Tok::kMinus);
    next();
  }
  Operand l = term();
  if (neg) {
    Kind k = host(l.type)->kind;
    if (k != Kind::kInteger && k != Kind::kReal) {
      if (l.type != t_error_) error(at, "a sign needs an integer or real operand");
    } else if (l.k == Operand::kConst) {
      if (k == Kind::kInteger) {
        l.iv = -l.iv;
        l.lo = l.hi = l.iv;
      } else {
        l.rv = -l.rv;
      }
    } else {
      load(l);
      op(k == Kind::kInteger ? "ngti" : "ngtr");
      l.ranged = false;
    }
  }
  while (is(Tok::kPlus) || is(Tok::kMinus) || is(Tok::kOr)) {
    Tok k = tok().kind;
    Position oat = tok().at;
    next();
    if (l.k != Operand::kConst) load(l);
    if (k == Tok::kOr && host(l.type)->kind == Kind::kBoolean && l.k != Operand::kConst) {
      l = short_circuit(l, "iorb", &Parser::term, oat, "'or' needs boolean operands");
      continue;
    }
    Operand r = term();
    l = binary(k, l, r, oat);
  }
  return l;
}

// `a or b` and `a and b` on booleans: iorb and andb jump past b's code when a alone decides,
// leaving a's value as the result.
Operand Parser::short_circuit(Operand l, const char* jump_op, Operand (Parser::*operand)(),
                              Position at, const char* message) {
  int out = code_.new_label();
  jump(jump_op, out, 0);
  code_.adjust_depth(-1);
  Operand r = (this->*operand)();
  if (host(r.type)->kind != Kind::kBoolean) error(at, message);
  bool r32 = r.eof32;
  load_cond(r);
  code_.place(out);
  l.type = t_bool_;
  l.k = Operand::kStack;
  l.eof32 = r32;
  l.ranged = false;
  return l;
}

Operand Parser::term() {
  Operand l = factor();
  while (is(Tok::kStar) || is(Tok::kSlash) || is(Tok::kDiv) || is(Tok::kMod) || is(Tok::kAnd)) {
    Tok k = tok().kind;
    Position oat = tok().at;
    next();
    if (l.k != Operand::kConst) load(l);
    if (k == Tok::kAnd && host(l.type)->kind == Kind::kBoolean && l.k != Operand::kConst) {
      l = short_circuit(l, "andb", &Parser::factor, oat, "'and' needs boolean operands");
      continue;
    }
    Operand r = factor();
    l = binary(k, l, r, oat);
  }
  return l;
}

Operand Parser::factor() {
  Depth d(*this);
  Operand o;
  o.type = t_error_;
  if (!d.ok) {
    skip_to({Tok::kSemi});
    return o;
  }
  const Token& t = tok();
  Position at = t.at;
  switch (t.kind) {
    case Tok::kInteger:
      if (t.int_value > 32767) {
        error(at, "the number " + t.text + " is beyond the machine's integers (maxint is 32767)");
      }
      o = make_int(std::min(t.int_value, 32767LL));
      next();
      return o;
    case Tok::kReal:
      o.k = Operand::kConst;
      o.type = t_real_;
      o.rv = t.real_value;
      next();
      return o;
    case Tok::kString:
      o.k = Operand::kConst;
      if (t.text.size() == 1) {
        o.type = t_char_;
        o.iv = static_cast<unsigned char>(t.text[0]);
        o.ranged = true;
        o.lo = o.hi = o.iv;
      } else {
        if (t.text.empty()) error(at, "an empty string is not Pascal");
        if (t.text.size() > 79) {
          error(at, "the string has " + std::to_string(t.text.size()) +
                        " characters; the machine's string constants hold 79");
        }
        o.type = st_.make(Kind::kString, static_cast<int>(t.text.size()), 1);
        o.type->hi = static_cast<long long>(t.text.size());
        o.sv = t.text;
      }
      next();
      return o;
    case Tok::kNil:
      o.k = Operand::kConst;
      o.type = t_nil_;
      next();
      return o;
    case Tok::kLParen: {
      next();
      o = expression();
      expect(Tok::kRParen);
      o.variable = false;
      return o;
    }
    case Tok::kNot: {
      next();
      o = factor();
      if (host(o.type)->kind != Kind::kBoolean) {
        if (o.type != t_error_) error(at, "'not' needs a boolean operand");
        o.type = t_error_;
        return o;
      }
      if (o.k == Operand::kConst) {
        o.iv = !o.iv;
        return o;
      }
      bool e = o.eof32;
      o.eof32 = false;
      load(o);
      op("notb");
      (void)e;
      o.ranged = false;
      o.variable = false;
      return o;
    }
    case Tok::kLBrack: return set_constructor();
    case Tok::kIdent: {
      Operand f;
      if (field_of_with(t.lower, f)) {
        next();
        return designator_rest(f);
      }
      Symbol* s = lookup(t.lower);
      if (!s) {
        error(at, "'" + t.text + "' is not declared");
        next();
        if (is(Tok::kLParen)) {
          skip_to({Tok::kRParen, Tok::kSemi});
          accept(Tok::kRParen);
        }
        return o;
      }
      switch (s->kind) {
        case SymKind::kConst:
          next();
          o.k = Operand::kConst;
          o.type = s->type;
          o.iv = s->ival;
          o.rv = s->rval;
          o.sv = s->sval;
          o.ranged = true;
          o.lo = o.hi = o.iv;
          return o;
        case SymKind::kVar: next(); return designator_rest(variable_ident(s, t));
        case SymKind::kRoutine: {
          next();
          Routine* r = s->routine;
          if (!r->function) {
            error(at, "'" + t.text + "' is a procedure; it has no value");
            return o;
          }
          call_routine(r, at, true);
          o.k = Operand::kStack;
          o.type = r->result;
          if (r->result_var && !r->formal) {
            Operand res;
            res.root = r->result_var;
            res.type = r->result;
            apply_hint(res);
            o.ranged = res.ranged;
            o.lo = res.lo;
            o.hi = res.hi;
          }
          if (is(Tok::kCaret)) return designator_rest(o);
          return o;
        }
        case SymKind::kStandard: next(); return standard_func(static_cast<Std>(s->standard), at);
        default:
          error(at, "'" + t.text + "' is a type, not a value");
          next();
          return o;
      }
    }
    default:
      error(at, "expected an expression, found " + describe(t));
      if (!is(Tok::kSemi) && !is(Tok::kEnd_) && !is(Tok::kEnd)) next();
      return o;
  }
}

Operand Parser::set_constructor() {
  Position at = tok().at;
  next();
  Operand o;
  o.type = t_empty_;
  o.k = Operand::kConst;
  bool emitted = false;  // the variable part is on the stack
  Type* base = nullptr;
  auto add_const = [&](long long a, long long b, Position p) {
    if (a < 0 || b > 63) {
      o.set_large = true;
    } else {
      for (long long e = a; e <= b; ++e) o.set |= 1ULL << e;
    }
    o.set_ranges.push_back({a, b});
    (void)p;
  };
  if (!is(Tok::kRBrack)) {
    do {
      Position eat = tok().at;
      Operand a = expression();
      if (!is_ordinal(a.type)) {
        if (a.type != t_error_) error(eat, "a set's members must be ordinal values");
        a = make_int(0);
      }
      if (base && !compatible(base, a.type)) error(eat, "the set's members are of different types");
      base = const_cast<Type*>(host(a.type));
      if (accept(Tok::kDotDot)) {
        if (a.k == Operand::kConst) {
          Operand b = expression();
          if (b.k == Operand::kConst) {
            if (a.iv <= b.iv) add_const(a.iv, b.iv, eat);
            continue;
          }
          // a constant low end with a variable high end
          load(b);
          if (is_byte(b.type)) op("ord");
          push_const_left(a, 'i', false);
        } else {
          load(a);
          if (is_byte(a.type)) op("ord");
          Operand b = expression();
          load(b);
          if (is_byte(b.type)) op("ord");
        }
        op("rng", "", -1);
      } else {
        if (a.k == Operand::kConst) {
          add_const(a.iv, a.iv, eat);
          continue;
        }
        load(a);
        if (is_byte(a.type)) op("ord");
        op("sgs");
      }
      if (emitted) op("uni", "", -1);
      emitted = true;
    } while (accept(Tok::kComma));
  }
  expect(Tok::kRBrack);
  if (base) {
    Type* t = st_.make(Kind::kSet, 8, 2);
    t->base = base;
    o.type = t;
  }
  if (emitted) {
    if (o.set_large) error(at, "a set's members must be in 0..63 on this machine");
    if (o.set != 0) {
      ldc_const(o);
      op("uni", "", -1);
    }
    o.k = Operand::kStack;
  }
  return o;
}

// A constant left operand whose right operand is already on the stack: the constant follows it,
// so no code moves. Unless the operation takes its operands in either order, the right operand
// waits in a temporary cell while the constant goes below it.
void Parser::push_const_left(Operand& c, char right_letter, bool either_order) {
  if (either_order) {
    ldc_const(c);
  } else {
    int t = temp(8) / 2;
    op(std::string("str") + right_letter, num(0) + num(t), -1);
    ldc_const(c);
    op(std::string("lod") + right_letter, num(0) + num(t), 1);
  }
  c.k = Operand::kStack;
}

Operand Parser::binary(Tok k, Operand l, Operand r, Position at) {
  Operand out;
  out.k = Operand::kStack;
  Kind lk = host(l.type)->kind, rk = host(r.type)->kind;
  if (l.type == t_error_ || r.type == t_error_) {
    out.type = t_error_;
    return out;
  }
  bool sets =
      (lk == Kind::kSet || lk == Kind::kEmptySet) && (rk == Kind::kSet || rk == Kind::kEmptySet);
  if (sets && (k == Tok::kPlus || k == Tok::kMinus || k == Tok::kStar)) {
    if (!compatible(l.type, r.type)) error(at, "the sets are of different types");
    out.type = lk == Kind::kSet ? l.type : r.type;
    if (l.k == Operand::kConst && r.k == Operand::kConst) {
      out.k = Operand::kConst;
      out.set = k == Tok::kPlus   ? (l.set | r.set)
                : k == Tok::kStar ? (l.set & r.set)
                                  : (l.set & ~r.set);
      if (l.set_large || r.set_large) {
        if (k != Tok::kPlus) {
          error(at, "constant sets with members beyond 63 can only be joined with +");
        }
        out.set_large = true;
        out.set_ranges = l.set_ranges;
        out.set_ranges.insert(out.set_ranges.end(), r.set_ranges.begin(), r.set_ranges.end());
        return out;
      }
      // The members as ranges too, for a membership test against the folded set.
      for (int e = 0; e < 64; ++e) {
        if (!(out.set >> e & 1)) continue;
        int f = e;
        while (f + 1 < 64 && (out.set >> (f + 1) & 1)) ++f;
        out.set_ranges.push_back({e, f});
        e = f;
      }
      return out;
    }
    load(r);
    if (l.k == Operand::kConst) push_const_left(l, 's', k != Tok::kMinus);
    op(k == Tok::kPlus ? "uni" : k == Tok::kStar ? "int" : "dif", "", -1);
    return out;
  }
  bool arith =
      (lk == Kind::kInteger || lk == Kind::kReal) && (rk == Kind::kInteger || rk == Kind::kReal);
  if (k == Tok::kOr || k == Tok::kAnd) {
    if (lk != Kind::kBoolean || rk != Kind::kBoolean) {
      error(at, std::string("'") + (k == Tok::kOr ? "or" : "and") + "' needs boolean operands");
      out.type = t_error_;
      return out;
    }
    out.type = t_bool_;
    if (l.k == Operand::kConst && r.k == Operand::kConst) {
      out.k = Operand::kConst;
      out.iv = k == Tok::kOr ? (l.iv || r.iv) : (l.iv && r.iv);
      return out;
    }
    // A constant left operand: the result is the right one, or the constant itself.
    if (k == Tok::kOr ? l.iv : !l.iv) {
      load(r);
      op("fjp", "", -1);
      int lab = code_.new_label();
      code_.entries().back().label = lab;
      code_.place(lab);
      out.k = Operand::kConst;
      out.iv = l.iv;
      return out;
    }
    load(r);
    return r;
  }
  if (!arith) {
    error(at, "the operator needs numbers, not " + type_name(l.type) + " and " + type_name(r.type));
    out.type = t_error_;
    return out;
  }
  bool real = lk == Kind::kReal || rk == Kind::kReal || k == Tok::kSlash;
  if ((k == Tok::kDiv || k == Tok::kMod) && real) {
    error(at, std::string("'") + (k == Tok::kDiv ? "div" : "mod") + "' needs integer operands");
    out.type = t_error_;
    return out;
  }
  if (l.k == Operand::kConst && r.k == Operand::kConst) {
    out.k = Operand::kConst;
    if (real) {
      double a = lk == Kind::kReal ? l.rv : static_cast<double>(l.iv);
      double b = rk == Kind::kReal ? r.rv : static_cast<double>(r.iv);
      out.type = t_real_;
      if (k == Tok::kSlash && b == 0) {
        error(at, "division by zero in a constant expression");
        b = 1;
      }
      out.rv = k == Tok::kPlus ? a + b : k == Tok::kMinus ? a - b : k == Tok::kStar ? a * b : a / b;
      return out;
    }
    out.type = t_int_;
    long long a = l.iv, b = r.iv, v = 0;
    switch (k) {
      case Tok::kPlus: v = a + b; break;
      case Tok::kMinus: v = a - b; break;
      case Tok::kStar: v = a * b; break;
      case Tok::kDiv:
        if (b == 0) error(at, "division by zero in a constant expression");
        v = b == 0 ? 0 : a / b;
        break;
      default:
        if (b <= 0) error(at, "the right operand of 'mod' must be positive");
        v = b <= 0 ? 0 : ((a % b) + b) % b;
        break;
    }
    out.iv = fold16(v, at);
    out.ranged = true;
    out.lo = out.hi = out.iv;
    return out;
  }
  if (real) {
    out.type = t_real_;
    load(r);
    convert_to_real(r, false);
    if (l.k == Operand::kConst && k == Tok::kMinus) {
      // c - r is exactly -r + c
      op("ngtr");
      convert_to_real(l, false);
      push_const_left(l, 'r', true);
      op("addr", "", -1);
      return out;
    }
    if (l.k == Operand::kConst) {
      convert_to_real(l, false);
      push_const_left(l, 'r', k == Tok::kPlus || k == Tok::kStar);
    } else if (lk == Kind::kInteger) {
      convert_to_real(l, true);
    }
    if (k == Tok::kSlash && !(r.k == Operand::kConst && r.rv != 0)) {
      op("zdvr");
      note_check(at, "division", nullptr, 0, 0);
    }
    op(k == Tok::kPlus    ? "addr"
       : k == Tok::kMinus ? "subr"
       : k == Tok::kStar  ? "mpyr"
                          : "divr",
       "", -1);
    return out;
  }
  out.type = t_int_;
  // Integer operations: + and - of a constant become inc and dec.
  if (r.k == Operand::kConst && (k == Tok::kPlus || k == Tok::kMinus)) {
    long long c = k == Tok::kPlus ? r.iv : -r.iv;
    if (c > 0) op("inci", num(c));
    if (c < 0) op("deci", num(-c));
    if (l.ranged && l.lo + c >= -32768 && l.hi + c <= 32767) {
      out.ranged = true;
      out.lo = l.lo + c;
      out.hi = l.hi + c;
    }
    return out;
  }
  if (l.k == Operand::kConst && k == Tok::kPlus) {
    load(r);
    if (l.iv > 0) op("inci", num(l.iv));
    if (l.iv < 0) op("deci", num(-l.iv));
    if (r.ranged && r.lo + l.iv >= -32768 && r.hi + l.iv <= 32767) {
      out.ranged = true;
      out.lo = r.lo + l.iv;
      out.hi = r.hi + l.iv;
    }
    return out;
  }
  if (k == Tok::kMod) {
    if (r.k == Operand::kConst) {
      if (r.iv <= 0) {
        error(at, "the right operand of 'mod' must be positive");
        return out;
      }
      if (l.k == Operand::kConst) ldc_const(l);  // the divisor is not pushed yet
      bool power2 = (r.iv & (r.iv - 1)) == 0;
      if (known_nonneg(l)) {
        ldc_int(r.iv);
        op("modi", "", -1);
      } else if (power2) {
        // Two's complement: the low bits are the non-negative remainder.
        ldc_int(r.iv - 1);
        op("andi", "", -1);
      } else if (r.iv <= 16384) {
        ldc_int(r.iv);
        op("modi", "", -1);
        op("inci", num(r.iv));
        ldc_int(r.iv);
        op("modi", "", -1);
      } else {
        ldc_int(r.iv);
        mod_fixup_routine_call(at);
      }
      out.ranged = true;
      out.lo = 0;
      out.hi = r.iv - 1;
      return out;
    }
    load(r);
    if (l.k == Operand::kConst) push_const_left(l, 'i', false);
    if (known_nonneg(l)) {
      op("chki", " 1 32767");
      note_check(at, "mod", nullptr, 1, 32767);
      op("modi", "", -1);
    } else {
      mod_fixup_routine_call(at);
    }
    out.ranged = true;
    out.lo = 0;
    out.hi = 32767;
    return out;
  }
  load(r);
  if (l.k == Operand::kConst && k == Tok::kMinus) {
    // c - r is -r + c in the machine's 16-bit arithmetic
    op("ngti");
    if (l.iv > 0) op("inci", num(l.iv));
    if (l.iv < 0) op("deci", num(-l.iv));
  } else {
    if (l.k == Operand::kConst) push_const_left(l, 'i', k == Tok::kStar);
    if (k == Tok::kDiv && !(r.k == Operand::kConst && r.iv != 0)) {
      op("zdvi");
      note_check(at, "division", nullptr, 0, 0);
    }
    op(k == Tok::kPlus    ? "addi"
       : k == Tok::kMinus ? "subi"
       : k == Tok::kStar  ? "mpyi"
                          : "divi",
       "", -1);
  }
  if (k == Tok::kDiv && l.ranged && l.lo >= 0 && r.k == Operand::kConst && r.iv > 0) {
    out.ranged = true;
    out.lo = l.lo / r.iv;
    out.hi = l.hi / r.iv;
  }
  if (k == Tok::kMinus && l.ranged && r.ranged && l.lo - r.hi >= -32768 && l.hi - r.lo <= 32767) {
    out.ranged = true;
    out.lo = l.lo - r.hi;
    out.hi = l.hi - r.lo;
  }
  if (k == Tok::kStar && l.ranged && r.ranged) {
    long long c[4] = {l.lo * r.lo, l.lo * r.hi, l.hi * r.lo, l.hi * r.hi};
    long long lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
    if (lo >= -32768 && hi <= 32767) {
      out.ranged = true;
      out.lo = lo;
      out.hi = hi;
    }
  }
  if (k == Tok::kPlus && l.ranged && r.ranged && l.lo + r.lo >= -32768 && l.hi + r.hi <= 32767) {
    out.ranged = true;
    out.lo = l.lo + r.lo;
    out.hi = l.hi + r.hi;
  }
  return out;
}

// ISO mod with both operands on the stack: a divisor <= 0 is refused by the range check and
// a negative remainder is moved up by the divisor.
void Parser::mod_fixup_routine_call(Position at) {
  int tb = temp(8) / 2, tr = temp(8) / 2;
  op("stri", num(0) + num(tb), -1);
  op("lodi", num(0) + num(tb), 1);
  op("chki", " 1 32767");
  note_check(at, "mod", nullptr, 1, 32767);
  op("modi", "", -1);
  op("stri", num(0) + num(tr), -1);
  op("lodi", num(0) + num(tr), 1);
  ldc_int(0);
  op("lesi", "", -1);
  int l = code_.new_label();
  jump("fjp", l, -1);
  op("lodi", num(0) + num(tr), 1);
  op("lodi", num(0) + num(tb), 1);
  op("addi", "", -1);
  op("stri", num(0) + num(tr), -1);
  code_.place(l);
  op("lodi", num(0) + num(tr), 1);
}

Operand Parser::compare(Tok k, Operand l, Operand r, Position at) {
  Operand out;
  out.k = Operand::kStack;
  out.type = t_bool_;
  if (l.type == t_error_ || r.type == t_error_) return out;
  Kind lk = host(l.type)->kind, rk = host(r.type)->kind;
  bool num_l = lk == Kind::kInteger || lk == Kind::kReal,
       num_r = rk == Kind::kInteger || rk == Kind::kReal;
  if (!(num_l && num_r) && !compatible(l.type, r.type)) {
    error(at, "cannot compare " + type_name(l.type) + " with " + type_name(r.type));
    return out;
  }
  static const char* names[] = {"equ", "neq", "les", "leq", "grt", "geq"};
  int which = k == Tok::kEq   ? 0
              : k == Tok::kNe ? 1
              : k == Tok::kLt ? 2
              : k == Tok::kLe ? 3
              : k == Tok::kGt ? 4
                              : 5;
  if (l.k == Operand::kConst && r.k == Operand::kConst && is_ordinal(l.type)) {
    out.k = Operand::kConst;
    long long a = l.iv, b = r.iv;
    bool v = which == 0   ? a == b
             : which == 1 ? a != b
             : which == 2 ? a < b
             : which == 3 ? a <= b
             : which == 4 ? a > b
                          : a >= b;
    out.iv = v;
    return out;
  }
  std::string suffix;
  char letter;
  bool swapped = false;  // the right operand is below the left one
  if (num_l && num_r && (lk == Kind::kReal || rk == Kind::kReal)) {
    load(r);
    convert_to_real(r, false);
    if (l.k == Operand::kConst) {
      convert_to_real(l, false);
      push_const_left(l, 'r', true);
      swapped = true;
    } else if (lk == Kind::kInteger) {
      convert_to_real(l, true);
    }
    letter = 'r';
  } else if (lk == Kind::kBoolean) {
    // Booleans are compared as the integers 0 and 1 (the machine refuses < and > on them).
    load(r);
    op("ord");
    if (l.k == Operand::kConst) {
      l.type = t_int_;
      push_const_left(l, 'i', true);
      swapped = true;
    }
    letter = 'i';
  } else {
    load(r);
    if (l.k == Operand::kConst) {
      push_const_left(l, 'i', true);
      swapped = true;
    }
    letter = type_letter(l.type);
    if ((lk == Kind::kSet || lk == Kind::kEmptySet) && (which == 2 || which == 4)) {
      error(at, "sets are compared with =, <>, <= and >= only");
    }
    if ((lk == Kind::kPointer || lk == Kind::kNil) && which >= 2) {
      error(at, "pointers are compared with = and <> only");
    }
    if (lk == Kind::kArray || lk == Kind::kString) {
      if (!is_string(l.type)) error(at, "only strings are compared, not arrays");
      letter = 'm';
      suffix = num(string_length(l.type));
    }
    if (lk == Kind::kRecord) error(at, "records cannot be compared");
  }
  // a < b is b > a: the mirrored relation of the operands in reverse order
  static const int mirrored[] = {0, 1, 4, 5, 2, 3};
  op(std::string(names[swapped ? mirrored[which] : which]) + letter, suffix, -1);
  return out;
}

Operand Parser::membership(Operand l, Operand r, Position at) {
  Operand out;
  out.k = Operand::kStack;
  out.type = t_bool_;
  Kind rk = host(r.type)->kind;
  if (l.type == t_error_ || r.type == t_error_) return out;
  if (!is_ordinal(l.type) || (rk != Kind::kSet && rk != Kind::kEmptySet)) {
    error(at, "'in' needs an ordinal value and a set");
    return out;
  }
  if (rk == Kind::kSet && !compatible(l.type, r.type->base)) {
    error(at, "the value's type is not the set's base type");
  }
  if (r.k == Operand::kConst) {
    if (l.k == Operand::kConst) {
      out.k = Operand::kConst;
      out.iv = 0;
      for (auto& [a, b] : r.set_ranges) out.iv |= l.iv >= a && l.iv <= b;
      return out;
    }
    long long lo = 1LL << 40, hi = -(1LL << 40);
    for (auto& [a, b] : r.set_ranges) {
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
    if (r.set_ranges.empty()) {
      // Nothing is in the empty set.
      op("fjp", "", -1);
      int lab = code_.new_label();
      code_.entries().back().label = lab;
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
        for (long long e = a; e <= b; ++e) s.set |= 1ULL << (e - base);
      }
      ldc_const(s);
      op("inn", "", -1);
      return out;
    }
    // Wider sets: comparisons against each member or range.
    int t = temp(8) / 2;
    op("stri", num(0) + num(t), -1);
    int yes = code_.new_label(), done = code_.new_label();
    for (auto& [a, b] : r.set_ranges) {
      op("lodi", num(0) + num(t), 1);
      if (a == b) {
        ldc_int(a);
        op("neqi", "", -1);
        jump("fjp", yes, -1);
      } else {
        int no = code_.new_label();
        ldc_int(a);
        op("geqi", "", -1);
        jump("fjp", no, -1);
        op("lodi", num(0) + num(t), 1);
        ldc_int(b);
        op("grti", "", -1);
        jump("fjp", yes, -1);
        code_.place(no);
      }
    }
    op("ldcb", " 0", 1);
    jump("ujp", done);
    code_.place(yes);
    op("ldcb", " 1", 0);
    code_.place(done);
    return out;
  }
  load(r);
  if (l.k == Operand::kConst && l.iv >= 0 && l.iv <= 63) {
    // c in s is [c] <= s
    Operand single;
    single.k = Operand::kConst;
    single.type = r.type;
    single.set = 1ULL << l.iv;
    ldc_const(single);
    op("geqs", "", -1);
    return out;
  }
  if (l.k == Operand::kConst) push_const_left(l, 's', false);
  op("inn", "", -1);
  return out;
}

}  // namespace zuvu::pc::detail
