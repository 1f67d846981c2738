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
  int index = var_number(v);
  if (index < 0) return -1;
  if (o.path == 0) return v->type->kind == Kind::kInteger ? index * 2 : -1;
  return index * 2 + 1;
}

// Variables are numbered by their place in the store, the same in every walk.
int Parser::var_number(const Var* v) const {
  auto it = var_index_.find(v);
  if (it == var_index_.end()) {
    for (size_t i = var_index_.size(); i < st_.vars.size(); ++i) {
      var_index_[&st_.vars[i]] = static_cast<int>(i);
    }
    it = var_index_.find(v);
    if (it == var_index_.end()) return -1;
  }
  return it->second;
}

// ===================================================================== constants

void Parser::ldc_int(long long v) {
  op("ldci", num(v));
}

void Parser::ldc_const(const Operand& o) {
  Kind k = host(o.type)->kind;
  switch (k) {
    case Kind::kReal: op("ldcr", " " + format_real(o.rv)); break;
    case Kind::kBoolean: op("ldcb", num(o.iv)); break;
    case Kind::kChar: {
      char buf[16];
      std::snprintf(buf, sizeof buf, " $%02llx", o.iv & 255);
      op("ldcc", buf);
      break;
    }
    case Kind::kNil: op("ldcn", ""); break;
    case Kind::kSet:
    case Kind::kEmptySet: {
      std::string s = "(";
      if (o.set == 0) {
        s += ")";
      } else {
        std::string sep = " ";
        for (int e = 0; e < 64; ++e) {
          if (o.set >> e & 1) {
            s += sep + std::to_string(e);
            sep = ", ";
          }
        }
        s += ")";
      }
      op("ldc", s);
      break;
    }
    case Kind::kString:
    case Kind::kArray: push_string(o.sv); break;
    default: ldc_int(o.iv); break;
  }
}

// ===================================================================== designators

void Parser::apply_pending(Place& p) {
  // Adds the byte offset still owed to the address on top of the stack. Multiples of 8 use inca,
  // which counts in eights: 24 gives inca 3, while 10 gives incr 10. The offset is cleared
  // afterwards so that it is not added twice.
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
      op("lao", num(p.offset));
    } else {
      op("lda", num(level_diff(p.level)) + num(p.offset));
    }
  } else {
    apply_pending(p);
  }
  o.k = Operand::kStack;
}

// A string longer than the machine's constants is built in a temporary, a piece at a time:
// its address then stands for it wherever a string's address goes (write, :=, compare, a value
// parameter, whose callee copies it before the statement's temporaries are reused).
void Parser::push_string(const std::string& text) {
  const auto n = static_cast<long long>(text.size());
  if (n <= kStringPiece) {
    op("lca", "'" + text + "'");
    return;
  }
  int t = temp(static_cast<int>(n));
  for (long long at = 0; at < n; at += kStringPiece) {
    std::string piece = text.substr(static_cast<size_t>(at), kStringPiece);
    op("lda", num(0) + num(t + at));
    op("lca", "'" + piece + "'");
    op("movi", num(static_cast<long long>(piece.size())));
  }
  op("lda", num(0) + num(t));
}

void Parser::load(Operand& o) {
  if (o.k == Operand::kConst) {
    const Kind k = host(o.type)->kind;
    if (k == Kind::kSet || k == Kind::kEmptySet) {
      const Iv m = set_members(o);
      o.ranged = true;
      o.lo = m.lo;
      o.hi = m.hi;
    }
    ldc_const(o);
    o.k = Operand::kStack;
    return;
  }
  if (o.k == Operand::kStack) {
    if (o.eof32) {
      // eof's true is 32: made 1 before it is kept or compared.
      op("ldcb", " 0");
      op("neqc", "");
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
      op(std::string("ldo") + l, num(q));
    } else {
      op(std::string("lod") + l, num(level_diff(p.level)) + num(q));
    }
  } else {
    op(std::string("ind") + l, num(p.offset));
    p.offset = 0;
  }
  o.k = Operand::kStack;
}

// ===================================================================== expressions

void Parser::range_check(Type* target, Operand& v, Position at, const std::string& what) {
  if (host(target)->kind == Kind::kSet && is_ordinal(host(target)->base)) {
    // A set value may hold members its target's base type lacks: the machine's sck compares
    // it with the members that type has.
    const Type* base = host(target)->base;
    long long lo, hi;
    ordinal_bounds(base, lo, hi);
    const Iv m = set_members(v);
    if (m.lo > m.hi || (m.lo >= lo && m.hi <= hi)) {
      rely_on(v.tree);
      return;
    }
    Operand mask;
    mask.k = Operand::kConst;
    mask.type = target;
    for (long long e = std::max(lo, 0LL); e <= std::min(hi, 63LL); ++e) mask.set |= 1ULL << e;
    ldc_const(mask);
    csp("sck");
    note_check(at, "set", const_cast<Type*>(base), lo, hi, what);
    return;
  }
  if (target->kind != Kind::kSubrange) return;
  if (v.ranged && v.lo >= target->lo && v.hi <= target->hi) {
    rely_on(v.tree);
    return;
  }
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

// Makes an integer operand real and leaves other types alone. A constant is changed at compile
// time, so this must happen before its push is emitted. On the stack, flt converts the top value
// and flo the one just under it, for a left operand whose right neighbour is already loaded.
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

// ISO mod with both operands on the stack: a divisor <= 0 is refused by the range check and
// a negative remainder is moved up by the divisor.
void Parser::mod_fixup_routine_call(Position at) {
  int tb = temp(8) / 2, tr = temp(8) / 2;
  op("stri", num(0) + num(tb));
  op("lodi", num(0) + num(tb));
  op("chki", " 1 32767");
  note_check(at, "mod", nullptr, 1, 32767);
  op("modi", "");
  op("stri", num(0) + num(tr));
  op("lodi", num(0) + num(tr));
  ldc_int(0);
  op("lesi", "");
  int l = code_.new_label();
  jump("fjp", l);
  op("lodi", num(0) + num(tr));
  op("lodi", num(0) + num(tb));
  op("addi", "");
  op("stri", num(0) + num(tr));
  code_.place(l);
  op("lodi", num(0) + num(tr));
}

}  // namespace zuvu::pc::detail
