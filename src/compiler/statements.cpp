// Statements.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// ===================================================================== statements

void Parser::rem(int line) {
  if (line == last_rem_line_) return;
  last_rem_line_ = line;
  if (cur_->body < 0) cur_->body = code_.address_of_next();
  std::string text(src_.line(line));
  // The record is one line of the p-code file: bytes that would end or confuse it are shown as
  // '?'.
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 && c != '\t') c = '?';
  }
  char head[32];
  std::snprintf(head, sizeof head, " %4d : ", line);
  code_.op("rem", head + text);
}

void Parser::statements_until(Tok end1, Tok end2) {
  for (;;) {
    statement();
    if (accept(Tok::kSemi)) continue;
    if (is(end1) || is(end2) || is(Tok::kEnd)) return;
    error(tok().at, "expected ';' or " + token_name(end1) + ", found " + describe(tok()));
    // Recover at the next statement boundary.
    skip_to({Tok::kSemi, end1, end2, Tok::kEnd_});
    if (accept(Tok::kSemi)) continue;
    return;
  }
}

void Parser::statement() {
  Depth d(*this);
  if (!d.ok) {
    skip_to({});
    return;
  }
  int temps = temp_top_;
  size_t nodes = exprs_.size();  // the trees of a statement are dead once its code is out
  size_t stmt_nodes = stmts_.size();
  if (is(Tok::kInteger) && ahead().kind == Tok::kColon) {
    long long n = tok().int_value;
    auto it = labels_.find(n);
    if (it == labels_.end()) {
      error(tok().at, "label " + std::to_string(n) + " is not declared in this block");
    } else {
      if (labels_placed_[n]) error(tok().at, "label " + std::to_string(n) + " is set twice");
      labels_placed_[n] = true;
      place_label(it->second);
    }
    next();
    next();
  }
  switch (tok().kind) {
    case Tok::kSemi:
    case Tok::kEnd_:
    case Tok::kUntil:
    case Tok::kElse: break;
    default: code_.statement(tok().at.line, tok().at.column); break;
  }
  switch (tok().kind) {
    case Tok::kBegin:
      next();
      statements_until(Tok::kEnd_);
      expect(Tok::kEnd_, "'end'");
      break;
    case Tok::kIf: if_stmt(); break;
    case Tok::kWhile: while_stmt(); break;
    case Tok::kRepeat: repeat_stmt(); break;
    case Tok::kFor: for_stmt(); break;
    case Tok::kCase: case_stmt(); break;
    case Tok::kWith: with_stmt(); break;
    case Tok::kGoto: goto_stmt(); break;
    case Tok::kIdent: assignment_or_call(); break;
    case Tok::kSemi:
    case Tok::kEnd_:
    case Tok::kUntil:
    case Tok::kElse: break;  // empty
    default:
      error(tok().at, "expected a statement, found " + describe(tok()));
      skip_to({Tok::kSemi, Tok::kEnd_, Tok::kUntil, Tok::kElse});
      break;
  }
  release_temps(temps);
  if (!collect_) {
    exprs_.resize(nodes);  // the analysis reads the first walk's trees
    stmts_.resize(stmt_nodes);
  }
}

void Parser::assignment_or_call() {
  const Token& t = tok();
  rem(t.at.line);
  if (Expr* f = with_field(t.lower, t.at)) {
    next();
    Operand dest = gen(parse_designator_rest(f));
    Position at = tok().at;
    expect(Tok::kAssign);
    store(dest, dest.type);
    (void)at;
    return;
  }
  Symbol* s = lookup(t.lower);
  if (!s) {
    error(t.at, "'" + t.text + "' is not declared");
    skip_to({Tok::kSemi, Tok::kEnd_, Tok::kElse, Tok::kUntil});
    return;
  }
  if (s->kind == SymKind::kStandard) {
    next();
    gen_std_statement(*std_statement(static_cast<Std>(s->standard), t.at));
    return;
  }
  if (s->kind == SymKind::kRoutine) {
    Routine* r = s->routine;
    if (ahead().kind == Tok::kAssign) {
      // Assignment of a function's result, from its own body or a routine inside it.
      bool inside = false;
      for (Routine* x = cur_; x; x = x->parent) inside |= x == r;
      if (!r->function || !inside) {
        error(t.at, "'" + t.text + "' is not a variable");
        skip_to({Tok::kSemi, Tok::kEnd_, Tok::kElse, Tok::kUntil});
        return;
      }
      next();
      next();
      r->result_assigned = true;
      Operand dest;
      dest.k = Operand::kPlace;
      dest.type = r->result;
      dest.place = {true, r->level, 0};
      dest.variable = true;
      dest.root = r->result_var;
      store(dest, r->result);
      return;
    }
    next();
    if (r->function) {
      error(t.at, "'" + t.text + "' is a function: its result must be used");
      skip_to({Tok::kSemi, Tok::kEnd_, Tok::kElse, Tok::kUntil});
      return;
    }
    call_routine(r, t.at, false);
    return;
  }
  if (s->kind != SymKind::kVar) {
    error(t.at, "'" + t.text + "' is not a variable or a procedure");
    skip_to({Tok::kSemi, Tok::kEnd_, Tok::kElse, Tok::kUntil});
    return;
  }
  size_t name = pos_;
  next();
  Expr* designator = parse_designator_rest(var_node(s, name));
  Operand dest = gen(designator);
  if (dest.root && dest.root->for_control && dest.root->owner == cur_) {
    error(t.at, "the control variable '" + t.text + "' of a running for loop cannot be assigned");
  }
  if (!is(Tok::kAssign)) {
    error(tok().at, "expected ':=', found " + describe(tok()));
    skip_to({Tok::kSemi, Tok::kEnd_, Tok::kElse, Tok::kUntil});
    return;
  }
  next();
  store(dest, dest.type);
  if (prog_.undefined_marks) tag_stored(designator, dest);
}

namespace {

// The bytes of the variant part that field `tag` of record type `t` selects, [lo, hi); lo == hi
// when the field is no tag.
void variant_span(const Type* t, const Field& tag, int& lo, int& hi) {
  lo = hi = 0;
  for (const Field& g : t->fields) {
    bool inside = false;
    for (int arm = g.variant, guard = 0; arm != 0 && !inside && guard < 256; ++guard) {
      const Variant* v = nullptr;
      for (const Variant& x : t->variants) {
        if (x.id == arm) v = &x;
      }
      if (v == nullptr) break;
      inside = v->parent == tag.variant && v->tag == tag.name;
      arm = v->parent;
    }
    if (!inside || g.type == nullptr) continue;
    int end = g.offset + g.type->size;
    if (lo == hi) {
      lo = g.offset;
      hi = end;
    } else {
      lo = std::min(lo, g.offset);
      hi = std::max(hi, end);
    }
  }
}

}  // namespace

void Parser::tag_stored(const Expr* d, const Operand& dest) {
  // A tag of a record reached directly: its variant part's address is known here.
  if (d == nullptr || d->k != Expr::kField || d->field == nullptr || d->a == nullptr ||
      !dest.place.direct || d->a->type == nullptr || d->a->type->kind != Kind::kRecord)
    return;
  int lo = 0, hi = 0;
  variant_span(d->a->type, *d->field, lo, hi);
  if (hi <= lo) return;
  const int at = dest.place.offset - d->field->offset + lo;
  if (dest.place.level == 0) {
    op("lao", num(at));
  } else {
    op("lda", num(level_diff(dest.place.level)) + num(at));
  }
  op("udf", num(hi - lo));
}

// Assigns the expression that follows to `dest`.
void Parser::store(Operand& dest, Type* t) {
  Position at = tok().at;
  if (t->kind == Kind::kText || t->kind == Kind::kFile) {
    error(at, "a file cannot be assigned");
  }
  bool structured = t->kind == Kind::kArray || t->kind == Kind::kRecord;
  if (structured || !dest.place.direct) push_address(dest);
  Expr* tree = parse_expression();
  Operand v = gen(tree);
  if (!assignable(t, v, at)) return;
  if (structured) {
    if (dest.root && dest.path != 2) {
      // A whole array assigned: its elements may now hold anything the source's do.
      Operand e = dest;
      e.path = 1;
      e.type = t;
      while (e.type->kind == Kind::kArray) e.type = e.type->base;
      note_store(e, nullptr);
    }
    if (v.k == Operand::kConst) {
      ldc_const(v);
    } else {
      load(v);
    }
    op("movi", num(t->size));
    return;
  }
  if (host(t)->kind == Kind::kReal && host(v.type)->kind == Kind::kInteger) {
    if (v.k == Operand::kConst) {
      v.rv = static_cast<double>(v.iv);
      v.type = t_real_;
    } else {
      load(v);
      op("flt");
    }
  }
  load(v);
  const long first = dest.first;
  range_check(t, v, first >= 0 ? toks_[static_cast<size_t>(first)].at : at,
              source_text(first, dest.last));
  note_store(dest, &v, tree);
  char l = type_letter(t);
  if (dest.place.direct) {
    const Place& p = dest.place;
    int q = (l == 'b' || l == 'c') ? p.offset : p.offset / 2;
    if (p.level == 0) {
      op(std::string("sro") + l, num(q));
    } else {
      op(std::string("str") + l, num(level_diff(p.level)) + num(q));
    }
  } else {
    op(std::string("sto") + l, "");
  }
}

void Parser::load_cond(Operand& o) {
  if (host(o.type)->kind != Kind::kBoolean && o.type != t_error_) {
    error(o_at_, "a condition must be boolean, not " + type_name(o.type));
  }
  load_cond_value(o);
}

void Parser::load_cond_value(Operand& o) {
  if (host(o.type)->kind != Kind::kBoolean) {
    if (o.k == Operand::kConst) {
      ldc_int(0);
      o.k = Operand::kStack;
    } else {
      load(o);
    }
    return;
  }
  if (o.k == Operand::kConst) {
    // Now on the stack, so that a later load (a write's) does not push it again.
    ldc_const(o);
    o.k = Operand::kStack;
  } else {
    o.eof32 = false;  // a jump takes any non-zero byte as true
    load(o);
  }
}

void Parser::condition() {
  o_at_ = tok().at;
  Operand c = expression();
  c.eof32 = false;
  load_cond(c);
}

void Parser::if_stmt() {
  rem(tok().at.line);
  next();
  condition();
  expect(Tok::kThen);
  int l_else = code_.new_label();
  jump("fjp", l_else);
  statement();
  if (accept(Tok::kElse)) {
    int l_end = code_.new_label();
    jump("ujp", l_end);
    place_label(l_else);
    statement();
    place_label(l_end);
  } else {
    place_label(l_else);
  }
}

void Parser::while_stmt() {
  int top = code_.new_label(), out = code_.new_label();
  place_label(top);
  rem(tok().at.line);
  next();
  condition();
  expect(Tok::kDo);
  jump("fjp", out);
  statement();
  jump("ujp", top);
  place_label(out);
}

void Parser::repeat_stmt() {
  int top = code_.new_label();
  place_label(top);
  next();
  statements_until(Tok::kUntil);
  Position at = tok().at;
  expect(Tok::kUntil, "'until'");
  rem(at.line);
  condition();
  jump("fjp", top);
}

void Parser::goto_stmt() {
  rem(tok().at.line);
  next();
  if (!is(Tok::kInteger)) {
    expect(Tok::kInteger, "a label number");
    return;
  }
  long long n = tok().int_value;
  Position at = tok().at;
  next();
  auto it = labels_.find(n);
  if (it != labels_.end()) {
    jump("ujp", it->second);
    return;
  }
  // A label of an enclosing block would need the frames between to be left.
  if (declared_outer_label(n)) {
    error(at, "a goto out of a procedure or function (to label " + std::to_string(n) +
                  ") is not supported by this compiler");
  } else {
    error(at, "label " + std::to_string(n) + " is not declared");
  }
}

void Parser::for_stmt() {
  rem(tok().at.line);
  next();
  Position at = tok().at;
  Var* v = nullptr;
  if (is(Tok::kIdent)) {
    Symbol* s = lookup(tok().lower);
    if (is_with_field(tok().lower) || !s || s->kind != SymKind::kVar) {
      error(at, "the control variable must be a variable declared in this block");
    } else {
      v = s->var;
      if (v->mode == Mode::kRef) {
        error(at, "the control variable '" + v->name + "' cannot be a var parameter");
      } else if (!is_ordinal(v->type)) {
        error(at, "the control variable must be of an ordinal type");
        v = nullptr;
      } else if (v->for_control) {
        error(at, "'" + v->name + "' is already the control variable of an enclosing for loop");
      }
    }
  }
  expect(Tok::kIdent, "the control variable");
  expect(Tok::kAssign);
  if (!v) {
    skip_to({Tok::kDo});
    accept(Tok::kDo);
    statement();
    return;
  }
  v->used = true;
  Type* vt = v->type;
  char l = type_letter(vt);
  bool byte = l == 'b' || l == 'c';
  auto load_v = [&]() {
    int q = byte ? v->offset : v->offset / 2;
    if (v->level == 0) {
      op(std::string("ldo") + l, num(q));
    } else {
      op(std::string("lod") + l, num(level_diff(v->level)) + num(q));
    }
  };
  auto store_v = [&]() {
    int q = byte ? v->offset : v->offset / 2;
    if (v->level == 0) {
      op(std::string("sro") + l, num(q));
    } else {
      op(std::string("str") + l, num(level_diff(v->level)) + num(q));
    }
  };
  Expr* first_e = parse_expression();
  bool down = false;
  if (accept(Tok::kDownto)) {
    down = true;
  } else {
    expect(Tok::kTo, "'to' or 'downto'");
  }
  Expr* last_e = parse_expression();
  expect(Tok::kDo);
  if (!compatible(vt, first_e->type) || !compatible(vt, last_e->type)) {
    error(at, "the for loop's bounds must be of the control variable's type");
    statement();
    return;
  }
  long long tlo, thi;
  ordinal_bounds(host(vt), tlo, thi);
  long long vlo, vhi;
  ordinal_bounds(vt, vlo, vhi);
  int top = code_.new_label(), out = code_.new_label();
  Operand first, last;
  bool const_last = last_e->is_const() && (down ? last_e->value.iv > tlo : last_e->value.iv < thi);
  int limit = -1;
  first = gen(first_e);
  if (const_last) {
    last = last_e->value;
  } else {
    // Computed bound: kept in a temporary, tested before the step so the variable cannot wrap.
    // The initial value is evaluated first, then the final one.
    if (first.k != Operand::kConst) load(first);
    last = gen(last_e);
    load(last);
    limit = temp(8);
    op(std::string("str") + l, num(0) + num(byte ? limit : limit / 2));
  }
  if (first.k == Operand::kConst) {
    if (first.iv < vlo || first.iv > vhi) {
      if (!(last.k == Operand::kConst && (down ? first.iv < last.iv : first.iv > last.iv))) {
        error(at, "the initial value is outside the control variable's type");
      }
    }
    ldc_const(first);
  } else {
    load(first);
    range_check(vt, first, at, v->name);
  }
  store_v();
  {
    // The control variable runs from the initial value to one step past the final one.
    Operand d;
    d.root = v;
    d.type = v->type;
    Operand val;
    if (first.ranged && last.ranged && !first.empty_range() && !last.empty_range()) {
      val.ranged = true;
      val.lo = std::min(first.lo, last.lo) - (down ? 1 : 0);
      val.hi = std::max(first.hi, last.hi) + (down ? 0 : 1);
    }
    note_store(d, val.ranged && val.lo >= -32768 && val.hi <= 32767 ? &val : nullptr, first_e,
               last_e, down ? -1 : 1);
  }
  // Booleans are compared as integers: the machine refuses < and > on them.
  bool boolean = host(vt)->kind == Kind::kBoolean;
  char cl = boolean ? 'i' : l;
  auto load_limit = [&]() {
    if (const_last) {
      if (boolean) {
        ldc_int(last.iv);
      } else {
        ldc_const(last);
      }
    } else {
      op(std::string("lod") + l, num(0) + num(byte ? limit : limit / 2));
      if (boolean) op("ord");
    }
  };
  auto load_v_cmp = [&]() {
    load_v();
    if (boolean) op("ord");
  };
  bool known_empty = first.k == Operand::kConst && last.k == Operand::kConst &&
                     (down ? first.iv < last.iv : first.iv > last.iv);
  bool known_run = first.k == Operand::kConst && last.k == Operand::kConst && !known_empty;
  if (known_empty) {
    jump("ujp", out);
  } else if (!known_run) {
    load_v_cmp();
    load_limit();
    op(std::string(down ? "geq" : "leq") + cl, "");
    jump("fjp", out);
  }
  place_label(top);
  v->for_control = true;
  bool saved_range = v->for_range;
  long long slo = v->for_lo, shi = v->for_hi;
  v->for_range = first.k == Operand::kConst && last.k == Operand::kConst;
  v->for_lo = down ? last.iv : first.iv;
  v->for_hi = down ? first.iv : last.iv;
  // Checks in the body may rely on the control variable's range while it runs.
  int saved_loop = v->for_loop;
  v->for_loop = v->for_range ? static_cast<int>(for_loops_.size()) : -1;
  if (v->for_range) for_loops_.push_back({v, v->for_lo, v->for_hi, code_.address_of_next(), 0});
  statement();
  if (v->for_loop >= 0) for_loops_[static_cast<size_t>(v->for_loop)].to = code_.address_of_next();
  v->for_control = false;
  v->for_range = saved_range;
  v->for_loop = saved_loop;
  v->for_lo = slo;
  v->for_hi = shi;
  if (const_last) {
    load_v();
    op(std::string(down ? "dec" : "inc") + l, num(1));
    store_v();
    load_v_cmp();
    load_limit();
    op(std::string(down ? "les" : "grt") + cl, "");
    jump("fjp", top);
  } else {
    load_v_cmp();
    load_limit();
    op(std::string(down ? "grt" : "les") + cl, "");
    jump("fjp", out);
    load_v();
    op(std::string(down ? "dec" : "inc") + l, num(1));
    store_v();
    jump("ujp", top);
  }
  place_label(out);
  if (prog_.undefined_marks) {
    // After the loop the control variable has no value.
    if (byte) {
      if (v->level == 0) {
        op("lao", num(v->offset));
      } else {
        op("lda", num(level_diff(v->level)) + num(v->offset));
      }
      op("udf", num(1));
    } else if (v->level == 0) {
      op("udo", num(v->offset));
    } else {
      op("udl", num(level_diff(v->level)) + num(v->offset));
    }
  }
}

void Parser::case_stmt() {
  rem(tok().at.line);
  Position at = tok().at;
  next();
  o_at_ = tok().at;
  Operand sel = expression();
  expect(Tok::kOf);
  if (!is_ordinal(sel.type)) {
    if (sel.type != t_error_) error(at, "the case selector must be of an ordinal type");
    sel = make_int(0);
  }
  if (sel.k == Operand::kConst) {
    ldc_const(sel);
    sel.k = Operand::kStack;
  } else {
    load(sel);
  }
  if (is_byte(sel.type)) op("ord", "");
  int out = code_.new_label();
  // The dispatch precedes the arms and needs every label: they are read ahead.
  std::vector<int> arm_labels;
  std::map<long long, int> ahead = case_labels_ahead();
  std::map<long long, int> ahead_labels;  // label value -> code label
  for (auto& [v, arm] : ahead) {
    while (static_cast<int>(arm_labels.size()) <= arm) arm_labels.push_back(code_.new_label());
    ahead_labels[v] = arm_labels[static_cast<size_t>(arm)];
  }
  if (ahead.empty()) {
    jump("fjp", out);
  } else {
    case_dispatch(sel, ahead_labels);
  }
  std::map<long long, int> arm_of;  // label value -> code label, as the arms are compiled
  size_t arm = 0;
  while (!is(Tok::kEnd_) && !is(Tok::kEnd)) {
    if (arm == arm_labels.size()) arm_labels.push_back(code_.new_label());
    int l = arm_labels[arm++];
    do {
      Position cat = tok().at;
      Operand c;
      constant(c);
      if (!compatible(sel.type, c.type)) {
        error(cat, "the case label's type does not match the selector's");
      } else if (arm_of.count(c.iv)) {
        error(cat, "the case label " + std::to_string(c.iv) + " occurs twice");
      } else {
        arm_of[c.iv] = l;
      }
      if (accept(Tok::kDotDot)) error(cat, "a range of case labels is not ISO Pascal");
    } while (accept(Tok::kComma));
    expect(Tok::kColon);
    place_label(l);
    statement();
    // The last arm falls through to the end.
    bool last = !is(Tok::kSemi) || ahead_kind_is(Tok::kEnd_);
    if (!last) jump("ujp", out);
    if (!accept(Tok::kSemi)) break;
  }
  expect(Tok::kEnd_, "'end' of the case statement");
  if (diags_.errors() == 0 && arm_of != ahead_labels) {
    error(at, "the case statement's labels could not be read ahead of its arms");
  }
  place_label(out);
}

// The labels of the case arms ahead, each with its arm's number (0 the first), read without
// compiling the arms: a label list runs up to its colon, an arm up to the semicolon or end that
// is not inside a statement of its own.
std::map<long long, int> Parser::case_labels_ahead() {
  std::map<long long, int> found;
  size_t saved_pos = pos_;
  ++quiet_;
  for (int arm = 0; !is(Tok::kEnd_) && !is(Tok::kEnd); ++arm) {
    do {
      Operand c;
      if (constant(c) && !found.count(c.iv)) found[c.iv] = arm;
    } while (accept(Tok::kComma));
    if (!accept(Tok::kColon)) break;
    int nest = 0;
    for (; !is(Tok::kEnd); next()) {
      Tok k = tok().kind;
      if (nest == 0 && (k == Tok::kSemi || k == Tok::kEnd_)) break;
      if (k == Tok::kBegin || k == Tok::kCase || k == Tok::kRepeat) ++nest;
      if (k == Tok::kEnd_ || k == Tok::kUntil) --nest;
    }
    if (!accept(Tok::kSemi)) break;
  }
  --quiet_;
  pos_ = saved_pos;
  return found;
}

// Jumps to the arm of the selector's value (on the stack), or to the machine's case error.
void Parser::case_dispatch(const Operand& sel, const std::map<long long, int>& arm_of) {
  long long lo = arm_of.begin()->first, hi = arm_of.rbegin()->first;
  long long span = hi - lo + 1;
  long long count = static_cast<long long>(arm_of.size());
  if (span <= 3 * count + 8) {
    if (lo != 0) op(lo > 0 ? "deci" : "inci", num(lo > 0 ? lo : -lo));
    if (sel.ranged && sel.lo >= lo && sel.hi <= hi) rely_on(sel.tree);
    if (!(sel.ranged && sel.lo >= lo && sel.hi <= hi)) {
      // A selector that matches no label reaches ujc, the machine's case error.
      int t = temp(8) / 2, bad = code_.new_label(), good = code_.new_label();
      op("stri", num(0) + num(t));
      op("lodi", num(0) + num(t));
      if (span <= 64) {
        Operand all;
        all.k = Operand::kConst;
        all.type = t_empty_;
        all.set = span == 64 ? ~0ULL : ((1ULL << span) - 1);
        ldc_const(all);
        op("inn", "");
      } else {
        ldc_int(0);
        op("geqi", "");
        op("lodi", num(0) + num(t));
        ldc_int(span);
        op("lesi", "");
        op("andi", "");
      }
      jump("fjp", bad);
      op("lodi", num(0) + num(t));
      jump("ujp", good);
      code_.place(bad);
      op("ujc");
      code_.place(good);
    }
    int table = code_.new_label();
    jump("xjp", table);
    code_.place(table);
    for (long long v = lo; v <= hi; ++v) {
      auto it = arm_of.find(v);
      if (it == arm_of.end()) {
        op("ujc");
      } else {
        jump("ujp", it->second);
      }
    }
  } else {
    int t = temp(8) / 2;
    op("stri", num(0) + num(t));
    for (auto& [v, l] : arm_of) {
      op("lodi", num(0) + num(t));
      ldc_int(v);
      op("neqi", "");
      jump("fjp", l);
    }
    op("ujc");
  }
}

void Parser::with_stmt() {
  rem(tok().at.line);
  next();
  size_t n = with_.size();
  do {
    Position at = tok().at;
    Operand r;
    if (is(Tok::kIdent)) {
      Token t = tok();
      Symbol* s = nullptr;
      if (Expr* f = with_field(t.lower, t.at)) {
        next();
        r = gen(parse_designator_rest(f));
      } else if ((s = lookup(t.lower)) && s->kind == SymKind::kVar) {
        size_t name = pos_;
        next();
        r = gen(parse_designator_rest(var_node(s, name)));
      } else {
        error(at, "a record variable is needed after 'with'");
        next();
        r.type = t_error_;
      }
    } else {
      expect(Tok::kIdent, "a record variable");
      r.type = t_error_;
    }
    if (r.type->kind != Kind::kRecord) {
      if (r.type != t_error_) error(at, "'with' needs a record variable, not " + type_name(r.type));
      continue;
    }
    WithEntry w{r.type, r.place, false, 0, 0};
    if (!r.place.direct) {
      apply_pending(r.place);
      int t = temp(8);
      op("stra", num(0) + num(t / 2));
      w.via_temp = true;
      w.temp_level = cur_->level;
      w.temp_offset = t;
    }
    with_.push_back(w);
  } while (accept(Tok::kComma));
  expect(Tok::kDo);
  statement();
  with_.resize(n);
}

}  // namespace zuvu::pc::detail
