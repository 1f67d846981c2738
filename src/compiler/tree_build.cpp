// Expressions as the parser reads them: each construct becomes a node of the typed tree, its
// names and types are checked and its diagnostics reported as it is read, and operators whose
// operands are constants are folded. Nothing here emits code.
#include <algorithm>
#include <cmath>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// Every node is made here and owned by exprs_, so the tree's plain Expr* links never free
// anything. The parser keeps these pointers while more nodes are added, so exprs_ must be a
// container whose elements stay put when it grows.
Expr* Parser::node(Expr::K k, Position at, Type* t) {
  exprs_.emplace_back();
  Expr* e = &exprs_.back();
  e->k = k;
  e->at = at;
  e->type = t;
  return e;
}

// Takes the type from the operand and forces its kind to kConst, since shape() hands the stored
// value out unchanged and its readers rely on that kind.
Expr* Parser::const_node(const Operand& v, Position at) {
  Expr* e = node(Expr::kConst, at, v.type);
  e->value = v;
  e->value.k = Operand::kConst;
  return e;
}

// The type t_error_ marks a fault already reported. The checks below test for it before they
// complain, so one mistake does not set off a chain of messages.
Expr* Parser::error_node(Position at) {
  return node(Expr::kError, at, t_error_);
}

// What the checks of a value's use need to know of a node: its type, and its value when it is
// a constant.
Operand Parser::shape(const Expr* e) const {
  // A constant keeps its whole value, so a check can test the number itself. For any other node
  // only the type and the designator facts are filled in, and `ranged` stays false.
  if (e->k == Expr::kConst) return e->value;
  Operand o;
  o.k = e->designator ? Operand::kPlace : Operand::kStack;
  o.type = e->type;
  o.variable = e->variable;
  o.root = e->root;
  o.path = e->path;
  return o;
}

// Reads one simple expression and at most one relational operator with its right side. In `a = b =
// c` the second `=` is therefore left unread for the caller.
Expr* Parser::parse_expression() {
  Depth d(*this);
  // Recursion runs through here and parse_factor(), so both take a Depth. When it refuses, the
  // rest of the statement up to the semicolon is skipped instead of being parsed deeper.
  if (!d.ok) {
    skip_to({Tok::kSemi});
    return error_node(tok().at);
  }
  Position at = tok().at;
  // Remembers where the expression starts for build_short(), which reports a wrong condition there
  // and not at the operator. A nested expression overwrites it.
  o_at_ = at;
  Expr* l = parse_simple();
  Tok k = tok().kind;
  if (k == Tok::kEq || k == Tok::kNe || k == Tok::kLt || k == Tok::kLe || k == Tok::kGt ||
      k == Tok::kGe || k == Tok::kIn) {
    Position oat = tok().at;
    next();
    Expr* r = parse_simple();
    return k == Tok::kIn ? build_in(l, r, oat) : build_compare(k, l, r, oat);
  }
  return l;
}

Expr* Parser::parse_simple() {
  Position at = tok().at;
  bool neg = false, sign = false;
  if (is(Tok::kMinus) || is(Tok::kPlus)) {
    neg = is(Tok::kMinus);
    sign = true;
    next();
  }
  // The sign covers the whole first term, not just its first factor. In `-7 mod 3` the term folds
  // to 1 first and the result is -1, while `(-7) mod 3` gives 2.
  Expr* l = parse_term();
  Kind lk = host(l->type)->kind;
  if (sign && lk != Kind::kInteger && lk != Kind::kReal) {
    if (l->type != t_error_) error(at, "a sign needs an integer or real operand");
  } else if (neg) {
    if (l->is_const()) {
      Operand v = l->value;
      if (lk == Kind::kInteger) {
        v.iv = -v.iv;
        // The known range has to follow the value, or later range checks would still see the
        // positive number.
        v.lo = v.hi = v.iv;
      } else {
        v.rv = -v.rv;
      }
      l = const_node(v, l->at);
    } else {
      // Only a minus needs a node; a plus is checked for a numeric operand and then dropped.
      Expr* n = node(Expr::kNeg, at, l->type);
      n->a = l;
      l = n;
    }
  }
  while (is(Tok::kPlus) || is(Tok::kMinus) || is(Tok::kOr)) {
    Tok k = tok().kind;
    Position oat = tok().at;
    next();
    // The test on the left operand must come before the right one is parsed into the call. A
    // constant left operand goes to build_binary() instead, which folds when both sides are
    // constant and otherwise makes a node without `shortcut`.
    if (k == Tok::kOr && host(l->type)->kind == Kind::kBoolean && !l->is_const()) {
      l = build_short(k, l, parse_term(), oat);
      continue;
    }
    l = build_binary(k, l, parse_term(), oat);
  }
  return l;
}

// Left-associative like parse_simple(): each round wraps the tree so far as the left operand, so
// `a / b * c` becomes `(a / b) * c`.
Expr* Parser::parse_term() {
  Expr* l = parse_factor();
  while (is(Tok::kStar) || is(Tok::kSlash) || is(Tok::kDiv) || is(Tok::kMod) || is(Tok::kAnd)) {
    Tok k = tok().kind;
    Position oat = tok().at;
    next();
    if (k == Tok::kAnd && host(l->type)->kind == Kind::kBoolean && !l->is_const()) {
      l = build_short(k, l, parse_factor(), oat);
      continue;
    }
    l = build_binary(k, l, parse_factor(), oat);
  }
  return l;
}

// `a or b` and `a and b` with a boolean a that is not a constant: b is evaluated only when a
// alone does not decide.
Expr* Parser::build_short(Tok k, Expr* l, Expr* r, Position at) {
  if (host(r->type)->kind != Kind::kBoolean) {
    error(at, k == Tok::kOr ? "'or' needs boolean operands" : "'and' needs boolean operands");
    if (r->type != t_error_) {
      error(o_at_, "a condition must be boolean, not " + type_name(r->type));
    }
  }
  // The node is built with type boolean even after an error, so whatever uses the result finds the
  // type it expects.
  Expr* n = node(Expr::kBinary, at, t_bool_);
  n->op = k;
  n->a = l;
  n->b = r;
  // Tells the generator to run the right operand conditionally. Without it `(i <= n) and (a[i] =
  // x)` would index the array even when the first test fails.
  n->shortcut = true;
  return n;
}

Expr* Parser::parse_factor() {
  Depth d(*this);
  if (!d.ok) {
    skip_to({Tok::kSemi});
    return error_node(tok().at);
  }
  const Token& t = tok();
  Position at = t.at;
  Operand o;
  o.k = Operand::kConst;
  switch (t.kind) {
    case Tok::kInteger:
      // The literal is reported and then clamped, so 40000 continues as 32767 and no later code
      // meets a constant wider than the machine's integers.
      if (t.int_value > 32767) {
        error(at, "the number " + t.text + " is beyond the machine's integers (maxint is 32767)");
      }
      o = make_int(std::min(t.int_value, 32767LL));
      next();
      return const_node(o, at);
    case Tok::kReal:
      o.type = t_real_;
      o.rv = t.real_value;
      next();
      return const_node(o, at);
    case Tok::kString:
      // A literal of one character is a char, not a string, and its value is the unsigned
      // character code, so codes above 127 do not turn negative. The range is that single value.
      if (t.text.size() == 1) {
        o.type = t_char_;
        o.iv = static_cast<unsigned char>(t.text[0]);
        o.ranged = true;
        o.lo = o.hi = o.iv;
      } else {
        if (t.text.empty()) error(at, "an empty string is not Pascal");
        o.type = st_.make(Kind::kString, static_cast<int>(t.text.size()), 1);
        o.type->hi = static_cast<long long>(t.text.size());
        o.sv = t.text;
      }
      next();
      return const_node(o, at);
    case Tok::kNil:
      o.type = t_nil_;
      next();
      return const_node(o, at);
    case Tok::kLParen: {
      next();
      Expr* e = parse_expression();
      expect(Tok::kRParen);
      if (e->variable) {
        // A parenthesised variable is a value: it cannot be passed as a var parameter.
        Expr* copy = node(Expr::kError, at, t_error_);
        *copy = *e;
        // Only `variable` is cleared. The copy remains a designator with its root and path, so
        // shape() still describes it as a place.
        copy->variable = false;
        return copy;
      }
      return e;
    }
    case Tok::kNot: {
      next();
      // `not` binds tighter than any binary operator because it takes a factor: `not a and b` is
      // `(not a) and b`.
      Expr* e = parse_factor();
      if (host(e->type)->kind != Kind::kBoolean) {
        if (e->type != t_error_) error(at, "'not' needs a boolean operand");
        return error_node(at);
      }
      if (e->is_const()) {
        Operand v = e->value;
        v.iv = !v.iv;
        return const_node(v, e->at);
      }
      Expr* n = node(Expr::kNot, at, e->type);
      n->a = e;
      return n;
    }
    case Tok::kLBrack: return parse_set();
    case Tok::kIdent: {
      // Fields of the open with records are tried before the symbol table, so a field hides a
      // variable, constant or routine of the same name.
      if (Expr* f = with_field(t.lower, at)) {
        next();
        return parse_designator_rest(f);
      }
      Symbol* s = lookup(t.lower);
      if (!s) {
        error(at, "'" + t.text + "' is not declared");
        next();
        // Skips the argument list of an undeclared name, so its contents are not parsed as if they
        // followed a complete operand.
        if (is(Tok::kLParen)) {
          skip_to({Tok::kRParen, Tok::kSemi});
          accept(Tok::kRParen);
        }
        return error_node(at);
      }
      switch (s->kind) {
        case SymKind::kConst:
          next();
          o.type = s->type;
          o.iv = s->ival;
          o.rv = s->rval;
          o.sv = s->sval;
          // Sets the range for constants of every type, though it is only meaningful for those
          // whose value is in `iv`.
          o.ranged = true;
          o.lo = o.hi = o.iv;
          return const_node(o, at);
        case SymKind::kVar: {
          // The token index has to be taken before next(), because var_node() uses it both for the
          // source position and as the designator's first token.
          size_t name = pos_;
          next();
          return parse_designator_rest(var_node(s, name));
        }
        case SymKind::kRoutine: {
          next();
          Routine* r = s->routine;
          if (!r->function) {
            error(at, "'" + t.text + "' is a procedure; it has no value");
            return error_node(at);
          }
          Expr* c = parse_call(r, at);
          // A function's result can only be followed by `^`. The call node has no first token and
          // no root, so the steps built on it carry -1 and nullptr there.
          if (is(Tok::kCaret)) return parse_designator_rest(c);
          return c;
        }
        case SymKind::kStandard: next(); return parse_std_func(static_cast<Std>(s->standard), at);
        default:
          error(at, "'" + t.text + "' is a type, not a value");
          next();
          return error_node(at);
      }
    }
    default:
      error(at, "expected an expression, found " + describe(t));
      // Dropping the offending token keeps the parser moving. A semicolon or either of the end
      // tokens stays, since the callers need it to find the end of the statement.
      if (!is(Tok::kSemi) && !is(Tok::kEnd_) && !is(Tok::kEnd)) next();
      return error_node(at);
  }
}

// Answers only whether some open with record has the field. It makes no node and, unlike
// with_field(), has no need to search in a set order.
bool Parser::is_with_field(const std::string& lower) const {
  for (const WithEntry& w : with_) {
    for (const Field& f : w.record->fields) {
      if (f.lower == lower) return true;
    }
  }
  return false;
}

Expr* Parser::with_field(const std::string& lower, Position at) {
  // Runs from the innermost with outwards, so the latest record wins when two have a field of the
  // same name. The decrement inside the condition lets the unsigned index stop correctly at zero
  // and skip an empty list.
  for (size_t i = with_.size(); i-- > 0;) {
    for (const Field& f : with_[i].record->fields) {
      if (f.lower != lower) continue;
      Expr* e = node(Expr::kWithField, at, f.type);
      e->first = static_cast<long>(pos_);
      // An index into with_, not a pointer. It means something only while that with statement is
      // open, so var_argument_fault() must be called before the entry is removed. No root is set
      // for such a field.
      e->with = i;
      e->field = &f;
      e->designator = true;
      e->variable = true;
      return e;
    }
  }
  return nullptr;
}

Expr* Parser::var_node(Symbol* s, size_t token) {
  Var* v = s->var;
  v->used = true;
  Expr* e = node(Expr::kVar, toks_[token].at, v->type);
  e->first = static_cast<long>(token);
  // The loop state is copied into the node because the Var changes as for loops begin and end,
  // while the generator reads the tree later.
  e->for_control = v->for_control;
  e->for_range = v->for_range;
  e->for_lo = v->for_lo;
  e->for_hi = v->for_hi;
  e->for_loop = v->for_loop;
  e->var = v;
  e->designator = true;
  e->variable = !v->bound;  // a bound identifier reads as a constant
  e->root = v;
  return e;
}

// Wraps `o` in one node per index, field or dereference, so the outermost node is the last step
// and following `a` leads back to the variable. `p^.x[i]` becomes kIndex over kField over kDeref
// over kVar.
Expr* Parser::parse_designator_rest(Expr* o) {
  auto step = [&](Expr::K k, Position at, Type* t) {
    Expr* n = node(k, at, t);
    n->a = o;
    n->designator = true;
    n->variable = o->variable;
    n->root = o->root;
    // Indexes alone keep the path at 1, and a field or dereference makes it 2 for good: `a` is 0,
    // `a[i]` and `a[i][j]` are 1, `a.f` and `a.f[i]` are 2.
    n->path = k == Expr::kIndex && o->path == 0 ? 1 : k == Expr::kIndex ? o->path : 2;
    n->first = o->first;
    return n;
  };
  for (;;) {
    if (o->type == nullptr) o->type = t_error_;
    Position at = tok().at;
    if (is(Tok::kLBrack)) {
      size_t bracket = pos_;
      next();
      // `a[i, j]` gives the same nested nodes as `a[i][j]`, except that both steps share one
      // bracket. A `continue` in this loop goes to the comma test, not back to the top.
      do {
        Position index_at = tok().at;
        if (o->type->kind != Kind::kArray) {
          if (o->type != t_error_) error(at, "only an array can be indexed");
          // The index is parsed and thrown away, so the tokens up to the comma or bracket are
          // consumed even though there is no array to apply it to.
          parse_expression();
          o = step(Expr::kIndex, at, t_error_);
          continue;
        }
        Type* a = o->type;
        Expr* ix = parse_expression();
        if (!compatible(a->index, ix->type)) {
          error(at, "the index's type does not match the array's index type");
        }
        // A conformant array's bounds are not known while compiling, so only fixed arrays are
        // tested. For an array 1..10, the constant index 12 is reported here, yet the step is
        // still built.
        if (ix->is_const() && !a->conformant && (ix->value.iv < a->lo || ix->value.iv > a->hi)) {
          error(at, "the index " + std::to_string(ix->value.iv) +
                        " is outside the array's bounds " + std::to_string(a->lo) + ".." +
                        std::to_string(a->hi));
        }
        o = step(Expr::kIndex, at, a->base);
        o->b = ix;
        o->last = bracket;
        o->check_at = index_at;
      } while (accept(Tok::kComma));
      expect(Tok::kRBrack);
      continue;
    }
    if (is(Tok::kDot)) {
      next();
      if (o->type->kind != Kind::kRecord) {
        if (o->type != t_error_) error(at, "only a record has fields");
        expect(Tok::kIdent);
        o = step(Expr::kField, at, t_error_);
        continue;
      }
      const Field* f = nullptr;
      if (is(Tok::kIdent)) {
        for (const Field& x : o->type->fields) {
          if (x.lower == tok().lower) f = &x;
        }
        if (!f) error(tok().at, "the record has no field '" + tok().text + "'");
      }
      expect(Tok::kIdent, "a field name");
      o = step(Expr::kField, at, f ? f->type : t_error_);
      // Stays nullptr when the name was not found; the step then has type t_error_, and
      // var_argument_fault() tests the field before using it.
      o->field = f;
      o->last = pos_;
      // A check on a field is reported at the designator's first token. With no first token, as
      // after a function call, the position of the dot is used.
      o->check_at = o->first >= 0 ? toks_[static_cast<size_t>(o->first)].at : at;
      continue;
    }
    if (is(Tok::kCaret)) {
      next();
      Type* t = o->type;
      Type* to = t_error_;
      if (t->kind == Kind::kPointer) {
        to = t->base;
      } else if (t->kind == Kind::kText || t->kind == Kind::kFile) {
        // A file's `^` is its buffer: a char for a text file, otherwise one element of the file's
        // base type.
        to = t->kind == Kind::kText ? t_char_ : t->base;
      } else if (t != t_error_) {
        error(at, "'^' needs a pointer or a file");
      }
      o = step(Expr::kDeref, at, to);
      // Since next() has already run, pos_ - 1 is the `^` itself.
      o->last = pos_ - 1;
      o->check_at = o->first >= 0 ? toks_[static_cast<size_t>(o->first)].at : at;
      continue;
    }
    break;
  }
  if (o->type == nullptr) o->type = t_error_;
  // Only the outermost node is given `end`; the steps inside it keep 0.
  o->end = pos_;
  return o;
}

// Gathers constant members in `o` and puts the others in `args` as pairs of low and high. In `[1,
// 3..5, x]` the mask holds 1, 3, 4 and 5, and `args` holds x with nullptr. With no pairs at all
// the set is a plain constant.
Expr* Parser::parse_set() {
  Position at = tok().at;
  next();
  Operand o;
  o.type = t_empty_;
  o.k = Operand::kConst;
  Expr* e = node(Expr::kSet, at, t_empty_);
  Type* base = nullptr;
  auto add_const = [&](long long a, long long b, Position at) {
    // The test comes before the shift because the mask has 64 bits. A member outside it is kept in
    // set_ranges only, and the first such position is saved for refuse_wide_set().
    if (a < 0 || b > 63) {
      if (!o.set_large) o.large_at = at;
      o.set_large = true;
    } else {
      for (long long m = a; m <= b; ++m) o.set |= 1ULL << m;
    }
    o.set_ranges.push_back({a, b});
  };
  if (!is(Tok::kRBrack)) {
    do {
      Position eat = tok().at;
      Expr* a = parse_expression();
      if (!is_ordinal(a->type)) {
        if (a->type != t_error_) error(eat, "a set's members must be ordinal values");
        // A zero takes the bad member's place so that the rest of the list can still be read.
        a = const_node(make_int(0), eat);
      }
      if (base && !compatible(base, a->type)) {
        error(eat, "the set's members are of different types");
      }
      // The host type is used so that members from different subranges of one type agree. Each
      // member is compared with the one before it.
      base = const_cast<Type*>(host(a->type));
      Expr* b = nullptr;
      if (accept(Tok::kDotDot)) {
        b = parse_expression();
        if (a->is_const() && b->is_const()) {
          // A range that runs downwards, such as `5..3`, has no members and adds nothing.
          if (a->value.iv <= b->value.iv) add_const(a->value.iv, b->value.iv, eat);
          continue;
        }
      } else if (a->is_const()) {
        add_const(a->value.iv, a->value.iv, eat);
        continue;
      }
      // Always two entries per member, with nullptr as the high one for a single value. A range
      // with just one constant end also goes here whole.
      e->args.push_back(a);
      e->args.push_back(b);
    } while (accept(Tok::kComma));
  }
  expect(Tok::kRBrack);
  if (base) {
    Type* t = st_.make(Kind::kSet, 8, 2);
    t->base = base;
    o.type = t;
  }
  // A fully constant set may still hold members beyond 63 here, because it may turn out to be the
  // right operand of `in`. A set with computed members may not, and is refused below.
  if (e->args.empty()) return const_node(o, at);
  refuse_wide_set(o);
  e->type = o.type;
  e->value = o;
  return e;
}

// A constant set is a value of the machine's sets only with its members in 0..63; beyond them
// it can only be the right operand of `in`.
void Parser::refuse_wide_set(const Operand& v) {
  if (v.set_large) error(v.large_at, "a set's members must be in 0..63 on this machine");
}

// Folds `l op r` of two constants; the result is a constant too.
Operand Parser::fold_binary(Tok k, const Operand& l, const Operand& r, Position at) {
  // Expects operands that build_binary() has already matched: two sets, two booleans or two
  // numbers. It reports only what depends on the values, such as a zero divisor.
  Operand out;
  out.k = Operand::kConst;
  Kind lk = host(l.type)->kind, rk = host(r.type)->kind;
  if (lk == Kind::kSet || lk == Kind::kEmptySet) {
    // An empty set has no base type of its own, so the other operand's type is taken.
    out.type = lk == Kind::kSet ? l.type : r.type;
    out.set = k == Tok::kPlus   ? (l.set | r.set)
              : k == Tok::kStar ? (l.set & r.set)
                                : (l.set & ~r.set);
    if (l.set_large || r.set_large) {
      if (k != Tok::kPlus) {
        error(at, "constant sets with members beyond 63 can only be joined with +");
      }
      out.set_large = true;
      out.large_at = l.set_large ? l.large_at : r.large_at;
      // The mask cannot hold these members, so the two range lists are simply joined: `[1] + [70]`
      // gives {1,1} and {70,70}. That works for a union only, hence the error for the other
      // operators.
      out.set_ranges = l.set_ranges;
      out.set_ranges.insert(out.set_ranges.end(), r.set_ranges.begin(), r.set_ranges.end());
      return out;
    }
    // The members as ranges too, for a membership test against the folded set.
    for (int m = 0; m < 64; ++m) {
      // Rebuilt from the mask, because `-` and `*` can split or shrink the operands' ranges. With
      // members 1, 2, 3 and 7, the scan starts at 1, extends to 3, records {1,3}, resumes at 4 and
      // then records {7,7}.
      if (!(out.set >> m & 1)) continue;
      int f = m;
      while (f + 1 < 64 && (out.set >> (f + 1) & 1)) ++f;
      out.set_ranges.push_back({m, f});
      m = f;
    }
    return out;
  }
  if (k == Tok::kOr || k == Tok::kAnd) {
    out.type = t_bool_;
    out.iv = k == Tok::kOr ? (l.iv || r.iv) : (l.iv && r.iv);
    return out;
  }
  // `/` gives a real even for two integers, so `6 / 3` is 2.0 and integer operands are converted
  // first.
  bool real = lk == Kind::kReal || rk == Kind::kReal || k == Tok::kSlash;
  if (real) {
    double a = lk == Kind::kReal ? l.rv : static_cast<double>(l.iv);
    double b = rk == Kind::kReal ? r.rv : static_cast<double>(r.iv);
    out.type = t_real_;
    if (k == Tok::kSlash && b == 0) {
      error(at, "division by zero in a constant expression");
      // After the report a divisor of 1 lets the folding finish with an ordinary number.
      b = 1;
    }
    out.rv = k == Tok::kPlus ? a + b : k == Tok::kMinus ? a - b : k == Tok::kStar ? a * b : a / b;
    return out;
  }
  out.type = t_int_;
  // The arithmetic is done in long long, where 16-bit operands cannot overflow. `300 * 200`
  // reaches fold16() as the exact 60000.
  long long a = l.iv, b = r.iv, v = 0;
  switch (k) {
    case Tok::kPlus: v = a + b; break;
    case Tok::kMinus: v = a - b; break;
    case Tok::kStar: v = a * b; break;
    case Tok::kDiv:
      if (b == 0) error(at, "division by zero in a constant expression");
      // C++ division drops the fraction towards zero, as `div` does: `(-7) div 2` is -3.
      v = b == 0 ? 0 : a / b;
      break;
    default:
      if (b <= 0) error(at, "the right operand of 'mod' must be positive");
      // The C++ remainder takes the sign of the left operand, but `mod` must not be negative. For
      // `(-7) mod 3` the remainder is -1, adding 3 gives 2, and the last `%` brings results that
      // were already positive back below b.
      v = b <= 0 ? 0 : ((a % b) + b) % b;
      break;
  }
  out.iv = fold16(v, at);
  out.ranged = true;
  out.lo = out.hi = out.iv;
  return out;
}

// Checks the operand types, then either folds or builds a kBinary node. The operator decides which
// checks apply: `+`, `-` and `*` serve sets as well as numbers.
Expr* Parser::build_binary(Tok k, Expr* l, Expr* r, Position at) {
  if (l->type == t_error_ || r->type == t_error_) return error_node(at);
  Kind lk = host(l->type)->kind, rk = host(r->type)->kind;
  // `t` is used only for a node that is not folded; fold_binary() works out the type of a constant
  // result itself.
  auto make = [&](Type* t) {
    if (l->is_const() && r->is_const())
      return const_node(fold_binary(k, l->value, r->value, at), at);
    Expr* n = node(Expr::kBinary, at, t);
    n->op = k;
    n->a = l;
    n->b = r;
    return n;
  };
  bool sets =
      (lk == Kind::kSet || lk == Kind::kEmptySet) && (rk == Kind::kSet || rk == Kind::kEmptySet);
  if (sets && (k == Tok::kPlus || k == Tok::kMinus || k == Tok::kStar)) {
    if (!compatible(l->type, r->type)) error(at, "the sets are of different types");
    // Two constants may be wide, because their folded union can still stand to the right of `in`,
    // as in `c in ['a'..'z'] + ['0'..'9']`. Once one side is computed, the result is a machine set
    // and the limit applies.
    if (!l->is_const() || !r->is_const()) {
      // Only a constant set used by `in` may hold members beyond 63.
      if (l->is_const()) refuse_wide_set(l->value);
      if (r->is_const()) refuse_wide_set(r->value);
    }
    return make(lk == Kind::kSet ? l->type : r->type);
  }
  if (k == Tok::kOr || k == Tok::kAnd) {
    if (lk != Kind::kBoolean || rk != Kind::kBoolean) {
      error(at, std::string("'") + (k == Tok::kOr ? "or" : "and") + "' needs boolean operands");
      return error_node(at);
    }
    return make(t_bool_);
  }
  bool arith =
      (lk == Kind::kInteger || lk == Kind::kReal) && (rk == Kind::kInteger || rk == Kind::kReal);
  if (!arith) {
    error(at,
          "the operator needs numbers, not " + type_name(l->type) + " and " + type_name(r->type));
    return error_node(at);
  }
  bool real = lk == Kind::kReal || rk == Kind::kReal || k == Tok::kSlash;
  if ((k == Tok::kDiv || k == Tok::kMod) && real) {
    error(at, std::string("'") + (k == Tok::kDiv ? "div" : "mod") + "' needs integer operands");
    return error_node(at);
  }
  // fold_binary() sees the divisor only when both sides are constant, so a constant divisor under
  // a computed left operand is tested here.
  if (k == Tok::kMod && r->is_const() && !l->is_const() && r->value.iv <= 0) {
    error(at, "the right operand of 'mod' must be positive");
    return error_node(at);
  }
  // Arithmetic on subranges gives plain integer, since the result may lie outside either operand's
  // range.
  return make(real ? t_real_ : t_int_);
}

Expr* Parser::build_compare(Tok k, Expr* l, Expr* r, Position at) {
  // Unlike build_binary(), this gives its error node type boolean: a comparison is boolean
  // whatever its operands, so a condition built on it draws no second message.
  if (l->type == t_error_ || r->type == t_error_) return node(Expr::kError, at, t_bool_);
  Kind lk = host(l->type)->kind, rk = host(r->type)->kind;
  bool num_l = lk == Kind::kInteger || lk == Kind::kReal,
       num_r = rk == Kind::kInteger || rk == Kind::kReal;
  // Integers and reals may be mixed freely; all other operands must be of compatible types.
  if (!(num_l && num_r) && !compatible(l->type, r->type)) {
    error(at, "cannot compare " + type_name(l->type) + " with " + type_name(r->type));
    return node(Expr::kError, at, t_bool_);
  }
  // Only ordinal constants are folded. Comparisons of constant reals, strings and sets become
  // nodes like any other.
  if (l->is_const() && r->is_const() && is_ordinal(l->type) && is_ordinal(r->type)) {
    Operand v;
    v.k = Operand::kConst;
    v.type = t_bool_;
    v.iv = compare_values(k, l->value.iv, r->value.iv);
    return const_node(v, at);
  }
  bool real = num_l && num_r && (lk == Kind::kReal || rk == Kind::kReal);
  // The wide form is allowed only for `in`, so a constant set with members beyond 63 is refused in
  // a comparison.
  if (l->is_const()) refuse_wide_set(l->value);
  if (r->is_const()) refuse_wide_set(r->value);
  // These checks limit the operators by type. An error here does not stop the node from being
  // built.
  if (!real && lk != Kind::kBoolean) {
    bool order = k == Tok::kLt || k == Tok::kGt;
    if ((lk == Kind::kSet || lk == Kind::kEmptySet) && order) {
      error(at, "sets are compared with =, <>, <= and >= only");
    }
    if ((lk == Kind::kPointer || lk == Kind::kNil) && k != Tok::kEq && k != Tok::kNe) {
      error(at, "pointers are compared with = and <> only");
    }
    if ((lk == Kind::kArray || lk == Kind::kString) && !is_string(l->type)) {
      error(at, "only strings are compared, not arrays");
    }
    if (lk == Kind::kRecord) error(at, "records cannot be compared");
  }
  Expr* n = node(Expr::kCompare, at, t_bool_);
  n->op = k;
  n->a = l;
  n->b = r;
  return n;
}

// Works on ordinal numbers, so chars compare by code and booleans as 0 and 1. The default case is
// `>=`, and the caller must pass one of the six relational operators.
bool Parser::compare_values(Tok k, long long a, long long b) {
  switch (k) {
    case Tok::kEq: return a == b;
    case Tok::kNe: return a != b;
    case Tok::kLt: return a < b;
    case Tok::kLe: return a <= b;
    case Tok::kGt: return a > b;
    default: return a >= b;
  }
}

Operand Parser::fold_in(const Operand& l, const Operand& r) {
  Operand out;
  out.k = Operand::kConst;
  out.type = t_bool_;
  // Uses the ranges and not the mask, so members beyond 63 count as well: 'x' is 120 and lies in
  // {97,122} from `['a'..'z']`. An empty set has no ranges, and the result stays 0.
  for (auto& [a, b] : r.set_ranges) out.iv |= l.iv >= a && l.iv <= b;
  return out;
}

Expr* Parser::build_in(Expr* l, Expr* r, Position at) {
  if (l->type == t_error_ || r->type == t_error_) return node(Expr::kError, at, t_bool_);
  Kind rk = host(r->type)->kind;
  if (!is_ordinal(l->type) || (rk != Kind::kSet && rk != Kind::kEmptySet)) {
    error(at, "'in' needs an ordinal value and a set");
    return node(Expr::kError, at, t_bool_);
  }
  // The empty set is left out because it has no base type to compare with.
  if (rk == Kind::kSet && !compatible(l->type, r->type->base)) {
    error(at, "the value's type is not the set's base type");
  }
  // A computed value against a constant set is not folded, and the set may stay wide: its node
  // keeps set_ranges for the test.
  if (l->is_const() && r->is_const()) return const_node(fold_in(l->value, r->value), at);
  Expr* n = node(Expr::kIn, at, t_bool_);
  n->a = l;
  n->b = r;
  return n;
}

// ===================================================================== calls

// Whether routine `r` may be passed for the procedure or function parameter `formal`: the
// same kind, the same parameters (value, var, procedural: each of the same kind, of the same
// type or congruent in turn) and the same result type.
Parser::Congruence Parser::congruence(const Routine* r, const Routine* formal) {
  // The answer tells the caller which message to give. Parameter names play no part, only their
  // number, order, kind and type.
  if (r->function != formal->function || r->params.size() != formal->params.size()) {
    return Congruence::kHeading;
  }
  auto same = [&](const Type* a, const Type* b) {
    // A type that is already in error matches anything, so a faulty declaration is not reported
    // again at each use.
    return a == b || a == t_error_ || b == t_error_ || equivalent_schemas(a, b);
  };
  for (size_t i = 0; i < r->params.size(); ++i) {
    const Param& a = r->params[i];
    const Param& b = formal->params[i];
    if (a.ref != b.ref || a.routine != b.routine) return Congruence::kParams;
    // A parameter that is itself a routine is compared by the same rules, to any depth. Whatever
    // differs inside it is reported as a difference in the parameters.
    if (a.routine ? congruence(a.signature, b.signature) != Congruence::kSame
                  : !same(a.var->type, b.var->type)) {
      return Congruence::kParams;
    }
  }
  if (r->function && !same(r->result, formal->result)) return Congruence::kResult;
  return Congruence::kSame;
}

// Why designator `e` cannot be a var parameter's actual, or nullptr when it can: a tag field,
// or a component of a packed variable (a pointer's or file's target is a variable of its own).
const char* Parser::var_argument_fault(const Expr* e) const {
  // Walks from the last step back towards the variable, since packing at any level counts. For
  // `r.a[i]` it tests the array, then the record, and stops at the variable. A dereference stops
  // the walk too.
  for (const Expr* x = e; x;) {
    bool packed = false;
    const Expr* whole = x->a;
    switch (x->k) {
      case Expr::kField:
      case Expr::kWithField:
        if (x->field && x->field->tag) {
          return "a variant part's tag field cannot be passed as a var parameter";
        }
        // A with field has no operand in the tree, so the walk goes on through the designator the
        // with statement opened.
        if (x->k == Expr::kWithField) whole = with_[x->with].of;
        packed = x->k == Expr::kField ? x->a->type->packed : with_[x->with].record->packed;
        break;
      case Expr::kIndex: packed = x->a->type->packed; break;
      default: return nullptr;
    }
    if (packed) return "a component of a packed variable cannot be passed as a var parameter";
    x = whole;
  }
  return nullptr;
}

// Reads a bare name, with no arguments. It returns nullptr after most errors, and parse_call()
// stores that in the argument's slot so that the later ones keep their places.
Expr* Parser::parse_routine_argument(Routine* formal) {
  if (!is(Tok::kIdent)) {
    expect(Tok::kIdent, "a procedure or function name");
    return nullptr;
  }
  Token t = tok();
  next();
  Symbol* s = lookup(t.lower);
  static const char* kReal[] = {"sin", "cos", "exp", "ln", "sqrt", "arctan"};
  // Decided by what the name means at this point, so a program's own routine called `sin` is
  // handled as an ordinary routine below.
  if (s && s->kind == SymKind::kStandard) {
    for (int i = 0; i < 6; ++i) {
      if (t.lower == kReal[i]) {
        // The heading these functions have: function f(x: real): real.
        const Param* p = formal->params.size() == 1 ? &formal->params[0] : nullptr;
        if (!formal->function || !p || p->ref || p->routine || p->var->type != t_real_ ||
            formal->result != t_real_) {
          error(t.at, "'" + t.text + "' does not match the parameter's heading");
        }
        Expr* e = node(Expr::kRoutineArg, t.at, t_error_);
        // The wrapper number is the position in kReal, so the order of that list must agree with
        // the generator's use of the number.
        e->wrapper = i;
        return e;
      }
    }
    error(t.at,
          "only sin, cos, exp, ln, sqrt and arctan of the standard functions can be "
          "passed as parameters");
    return nullptr;
  }
  if (!s || s->kind != SymKind::kRoutine) {
    error(t.at, "'" + t.text + "' is not a procedure or function");
    return nullptr;
  }
  Routine* r = s->routine;
  switch (congruence(r, formal)) {
    case Congruence::kHeading:
      error(t.at, "'" + t.text + "' does not match the parameter's heading");
      return nullptr;
    case Congruence::kParams:
      error(t.at, "the parameters of '" + t.text + "' do not match the parameter's heading");
      return nullptr;
    case Congruence::kResult:
      error(t.at, "the result type of '" + t.text + "' is not the parameter's");
      return nullptr;
    case Congruence::kSame: break;
  }
  if (r->external) {
    error(t.at, "an external procedure cannot be passed as a parameter");
    return nullptr;
  }
  Expr* e = node(Expr::kRoutineArg, t.at, t_error_);
  e->routine = r;
  return e;
}

Expr* Parser::parse_call(Routine* r, Position at) {
  Expr* e = node(Expr::kCall, at, r->function ? r->result : t_error_);
  e->routine = r;
  // Counts the arguments matched to a parameter. Each of them adds one entry to `arg_at` and one
  // to `args`, so the two lists and the parameters share an index.
  size_t n = 0;
  // Remembers the first array type passed for each conformant schema. Value and var parameters of
  // one schema share the entry.
  std::map<const Type*, const Type*> schema_actuals;
  bool open = accept(Tok::kLParen);
  if (open || !r->params.empty()) {
    if (!open) {
      error(at, "'" + r->name + "' needs " + std::to_string(r->params.size()) + " argument(s)");
      // The node keeps the function's result type although nothing will be generated, so the
      // expression around it is still checked properly.
      e->k = Expr::kError;
      return e;
    }
    do {
      Position aat = tok().at;
      if (n >= r->params.size()) {
        error(aat, "too many arguments for '" + r->name + "'");
        // Surplus arguments are parsed and dropped, so the closing parenthesis is still found.
        parse_expression();
        continue;
      }
      const Param& p = r->params[n++];
      e->arg_at.push_back(aat);
      if (p.routine) {
        e->args.push_back(parse_routine_argument(p.signature));
        continue;
      }
      Type* t = p.var->type;
      Expr* a = parse_expression();
      if (p.ref) {
        if (!a->variable) {
          if (a->type != t_error_) error(aat, "a var parameter needs a variable");
          e->args.push_back(nullptr);
          continue;
        }
        // The same type as the formal's; an external routine's heading may spell an array
        // type out, which no variable shares, so there the element and bounds decide.
        bool same = r->external ? host(a->type) == host(t) ||
                                      (is_string(a->type) && is_string(t) && compatible(a->type, t))
                                : a->type == t;
        if (t->conformant) {
          // The parameters of one schema take arrays of one type.
          auto [first, fresh] = schema_actuals.emplace(t, a->type);
          // emplace() leaves an existing entry alone, so `first->second` is the type passed
          // earlier and `fresh` says whether this is the first. The array's own fitness is tested
          // before it is compared with that type.
          std::string fault = conformability_fault(a->type, t);
          if (!fault.empty()) {
            error(aat, fault);
          } else if (!fresh && first->second != a->type) {
            error(aat, "the arrays passed for one conformant array schema must be of one type");
          } else if (const char* packed = var_argument_fault(a)) {
            error(aat, packed);
          }
        } else if (!same && a->type != t_error_ && t != t_error_) {
          error(aat, "the variable's type is not the parameter's type");
        } else if (const char* fault = var_argument_fault(a)) {
          error(aat, fault);
        }
        note_threat(a->root, aat);
        // The root is nullptr for a field reached through a with statement. Only loops of the
        // routine being compiled count here, hence the test of the owner.
        if (a->root && a->root->for_control && a->root->owner == cur_) {
          error(aat,
                "the control variable of a running for loop cannot be passed as a var parameter");
        }
        e->args.push_back(a);
        continue;
      }
      if (t->conformant) {
        std::string fault = conformability_fault(a->type, t);
        auto [first, fresh] = schema_actuals.emplace(t, a->type);
        if (!fault.empty()) {
          error(aat, fault);
        } else if (!fresh && first->second != a->type) {
          error(aat, "the arrays passed for one conformant array schema must be of one type");
        }
        // An array that does not fit its schema leaves nullptr in its slot, as does a value that
        // cannot be assigned below.
        e->args.push_back(fault.empty() ? a : nullptr);
        continue;
      }
      // Passing by value follows the rules of assignment. shape() lets assignable() see a
      // constant's number as well as its type.
      Operand v = shape(a);
      e->args.push_back(assignable(t, v, aat) ? a : nullptr);
    } while (accept(Tok::kComma));
    expect(Tok::kRParen);
  }
  if (n < r->params.size()) {
    error(at, "'" + r->name + "' needs " + std::to_string(r->params.size()) + " argument(s)");
  }
  return e;
}

Expr* Parser::parse_std_func(Std s, Position at) {
  // Relies on the order of Std: the procedures come before fAbs and the functions from there on. A
  // new entry must go on the right side of that line.
  if (s < fAbs) {
    error(at, "a procedure has no value");
    return error_node(at);
  }
  Expr* e = node(Expr::kStd, at, t_int_);
  e->std = s;
  if (s == fArgc) return e;
  if (s == fEof || s == fEoln || s == fFerror) {
    // The standard text file used when eof or eoln has no argument; one_file_arg() replaces it
    // with the file given.
    FileRef f{nullptr, 40, true, t_char_};
    if (is(Tok::kLParen)) {
      if (!one_file_arg(f, at, true)) return error_node(at);
      expect(Tok::kRParen);
    } else if (s == fFerror) {
      error(at, "ferror needs a file");
    }
    if (s == fEoln && !f.text) error(at, "eoln needs a text file");
    e->file = f;
    e->type = t_bool_;
    return e;
  }
  expect(Tok::kLParen);
  Position aat = tok().at;
  Expr* a = parse_expression();
  expect(Tok::kRParen);
  e->a = a;
  // From here on the node stands at its argument, the same position the folded results get.
  e->at = aat;
  Kind k = host(a->type)->kind;
  if (a->type == t_error_) return error_node(at);
  // A failed check reports the error and leaves the switch by `break`, which leads to the error
  // node at the end.
  auto need = [&](bool ok, const char* what) {
    if (!ok) error(aat, std::string("the argument must be ") + what);
    return ok;
  };
  bool c = a->is_const();
  // Means something only when `c` is true; otherwise it is the node's default operand.
  Operand v = a->value;
  switch (s) {
    case fAbs:
    case fSqr:
      if (!need(k == Kind::kInteger || k == Kind::kReal, "an integer or a real")) break;
      if (c && k == Kind::kInteger) {
        // Computed in long long before it is narrowed, so `sqr(200)` reaches fold16() as 40000.
        return const_node(make_int(fold16(s == fAbs ? std::llabs(v.iv) : v.iv * v.iv, aat)), aat);
      }
      if (c) {
        v.rv = s == fAbs ? std::fabs(v.rv) : v.rv * v.rv;
        return const_node(v, aat);
      }
      e->type = a->type == t_real_ || k == Kind::kReal ? t_real_ : t_int_;
      return e;
    case fSin:
    case fCos:
    case fExp:
    case fLn:
    case fSqrt:
    case fArctan:
      if (!need(k == Kind::kInteger || k == Kind::kReal, "an integer or a real")) break;
      // These functions are never folded, even for a constant argument; an integer argument is
      // accepted and the result is real.
      e->type = t_real_;
      return e;
    case fOdd:
      if (!need(k == Kind::kInteger, "an integer")) break;
      if (c) {
        Operand r;
        r.k = Operand::kConst;
        r.type = t_bool_;
        // The lowest bit also works for negative numbers: -3 gives 1, where `% 2` would give -1.
        r.iv = v.iv & 1;
        return const_node(r, aat);
      }
      e->type = t_bool_;
      return e;
    case fOrd:
      if (!need(is_ordinal(a->type), "of an ordinal type")) break;
      if (c) return const_node(make_int(v.iv), aat);
      // The node was created as an integer, which is already ord's result type; only the operand's
      // own type differs.
      return e;
    case fChr:
      if (!need(k == Kind::kInteger, "an integer")) break;
      if (c) {
        if (v.iv < 0 || v.iv > 255) error(aat, "chr needs a value from 0 to 255");
        Operand r;
        r.k = Operand::kConst;
        r.type = t_char_;
        // Keeps the constant within a char after the error: 300 becomes 44.
        r.iv = v.iv & 255;
        r.ranged = true;
        r.lo = r.hi = r.iv;
        return const_node(r, aat);
      }
      e->type = t_char_;
      return e;
    case fSucc:
    case fPred: {
      if (!need(is_ordinal(a->type), "of an ordinal type")) break;
      long long lo, hi;
      // The bounds are those of the host type, so the successor of 5 in a subrange 1..5 is 6 and
      // not an error. The result takes the host type for the same reason.
      ordinal_bounds(host(a->type), lo, hi);
      if (c) {
        v.iv += s == fSucc ? 1 : -1;
        if (v.iv < lo || v.iv > hi) error(aat, "the value has no successor or predecessor");
        v.lo = v.hi = v.iv;
        return const_node(v, aat);
      }
      e->type = const_cast<Type*>(host(a->type));
      return e;
    }
    case fTrunc:
    case fRound:
      if (!need(k == Kind::kReal, "a real")) break;
      if (c) {
        // std::round() takes halves away from zero, as Pascal's round does: 2.5 gives 3 and -2.5
        // gives -3.
        double d = s == fTrunc ? std::trunc(v.rv) : std::round(v.rv);
        if (d < -32768 || d > 32767) error(aat, "the result is beyond the machine's integers");
        // The clamp comes before the cast because converting a double too large for long long is
        // undefined. After the error, `trunc(40000.0)` continues as 32767.
        return const_node(
            make_int(static_cast<long long>(std::max(-32768.0, std::min(32767.0, d)))), aat);
      }
      return e;
    case fSystem:
      // A constant of one character has type char, not string, so it has to be accepted
      // separately.
      if (c && (a->type->kind == Kind::kString || k == Kind::kChar)) return e;
      if (!is_string(a->type) || c) {
        error(aat, "system needs a string");
        break;
      }
      return e;
    default: error(at, "not a function"); break;
  }
  return error_node(at);
}

}  // namespace zuvu::pc::detail
