// The code of statements and standard procedures, from their trees (stmt_tree.h), emitted in
// order: with the expressions' generator (tree_gen.cpp, expressions.cpp) and routine_gen.cpp,
// the only place that names instructions.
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
      code_.reached();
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

void Parser::gen_statements(const std::vector<Stmt*>& list) {
  for (const Stmt* s : list) gen_statement(*s);
}

void Parser::gen_statement(const Stmt& s) {
  int temps = temp_top_;
  if (s.label >= 0) place_label(s.label);
  if (s.record) code_.statement(s.at.line, s.at.column);
  switch (s.k) {
    case Stmt::kEmpty:
      if (s.rem_line) rem(s.rem_line);
      break;
    case Stmt::kCompound: gen_statements(s.body); break;
    case Stmt::kAssign:
      rem(s.rem_line);
      gen_assign(s);
      break;
    case Stmt::kCall:
      rem(s.rem_line);
      gen(s.call);
      break;
    case Stmt::kStd:
      rem(s.rem_line);
      gen_std_statement(s);
      break;
    case Stmt::kIf: gen_if(s); break;
    case Stmt::kWhile: gen_while(s); break;
    case Stmt::kRepeat: gen_repeat(s); break;
    case Stmt::kFor: gen_for(s); break;
    case Stmt::kCase: gen_case(s); break;
    case Stmt::kWith: gen_with(s); break;
    case Stmt::kGoto:
      rem(s.rem_line);
      if (s.ok && s.far > 0) {
        // Out of routines: the label's activation, found by the static links, is kept for the
        // code of its block that leaves the frames above it.
        op("lda", num(s.far) + num(0));
        op("sroi", num(kUnwindWord));
        jump("ujp", s.unwind_label);
      } else if (s.ok) {
        jump("ujp", s.target_label);
      }
      break;
  }
  release_temps(temps);
}

void Parser::gen_assign(const Stmt& s) {
  Operand dest;
  if (s.dest) {
    dest = gen(s.dest);
  } else {
    // A function's result, in its frame's first cell.
    Routine* r = s.routine;
    dest.k = Operand::kPlace;
    dest.type = r->result;
    dest.place = {true, r->level, 0};
    dest.variable = true;
    dest.root = r->result_var;
  }
  if (!s.ok) return;
  store(dest, s);
  if (s.tag_marks) tag_stored(s.dest, dest);
  Routine* f = s.dest ? nullptr : s.routine;
  if (f && f->result_flag >= 0) {
    // Also from a routine inside f: the flag is in f's frame.
    op("ldcb", " 1");
    op("strb", num(level_diff(f->level)) + num(f->result_flag));
  }
}

// Assigns the statement's value to `dest`.
void Parser::store(Operand& dest, const Stmt& s) {
  Type* t = s.target;
  bool structured = t->kind == Kind::kArray || t->kind == Kind::kRecord;
  if (structured || !dest.place.direct) push_address(dest);
  Operand v = gen(s.value);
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
  range_check(t, v, first >= 0 ? toks_[static_cast<size_t>(first)].at : s.value_at,
              source_text(first, dest.last));
  note_store(dest, &v, s.value);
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

// The condition's value, loaded for a jump.
void Parser::gen_condition(Expr* e) {
  Operand c = gen(e);
  c.eof32 = false;
  load_cond_value(c);
}

void Parser::gen_if(const Stmt& s) {
  rem(s.rem_line);
  // if not c then A else B is if c then B else A: no notb.
  Expr* cond = s.cond;
  size_t first = 0;
  while (s.body.size() > 1 && cond->k == Expr::kNot && cond->type != t_error_) {
    cond = cond->a;
    first = 1 - first;
  }
  gen_condition(cond);
  int l_else = code_.new_label();
  jump("fjp", l_else);
  gen_statement(*s.body[first]);
  if (s.body.size() > 1) {
    int l_end = code_.new_label();
    jump("ujp", l_end);
    place_label(l_else);
    gen_statement(*s.body[1 - first]);
    place_label(l_end);
  } else {
    place_label(l_else);
  }
}

void Parser::gen_while(const Stmt& s) {
  int top = code_.new_label(), out = code_.new_label();
  place_label(top);
  rem(s.rem_line);
  gen_condition(s.cond);
  jump("fjp", out);
  gen_statement(*s.body[0]);
  jump("ujp", top);
  place_label(out);
}

void Parser::gen_repeat(const Stmt& s) {
  int top = code_.new_label();
  place_label(top);
  gen_statements(s.body);
  rem(s.rem_line);
  gen_condition(s.cond);
  jump("fjp", top);
}

void Parser::gen_for(const Stmt& s) {
  rem(s.rem_line);
  if (!s.ok) return;
  Var* v = s.var;
  bool down = s.down;
  Type* vt = v->type;
  char l = type_letter(vt);
  bool byte = l == 'b' || l == 'c';
  // The control variable loaded or stored: ldo or sro among the globals, lod or str in a frame.
  auto access = [&](const char* global, const char* local) {
    int q = byte ? v->offset : v->offset / 2;
    if (v->level == 0) {
      op(std::string(global) + l, num(q));
    } else {
      op(std::string(local) + l, num(level_diff(v->level)) + num(q));
    }
  };
  auto load_v = [&]() { access("ldo", "lod"); };
  auto store_v = [&]() { access("sro", "str"); };
  int top = code_.new_label(), out = code_.new_label();
  Operand first, last;
  bool const_last = for_const_last(s);
  int limit = -1;
  first = gen(s.first);
  if (const_last) {
    last = s.last->value;
  } else {
    // Computed bound: kept in a temporary, tested before the step so the variable cannot wrap.
    // The initial value is evaluated first, then the final one.
    if (first.k != Operand::kConst) load(first);
    last = gen(s.last);
    load(last);
    limit = temp(8);
    op(std::string("str") + l, num(0) + num(byte ? limit : limit / 2));
  }
  if (first.k == Operand::kConst) {
    ldc_const(first);
  } else {
    load(first);
    range_check(vt, first, s.value_at, v->name);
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
    note_store(d, val.ranged && val.lo >= -32768 && val.hi <= 32767 ? &val : nullptr, s.first,
               s.last, down ? -1 : 1);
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
  ForState saved = enter_for(v, s);
  if (s.loop >= 0) for_loops_[static_cast<size_t>(s.loop)].from = code_.address_of_next();
  gen_statement(*s.body[0]);
  if (s.loop >= 0) for_loops_[static_cast<size_t>(s.loop)].to = code_.address_of_next();
  leave_for(v, saved);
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

void Parser::gen_case(const Stmt& s) {
  rem(s.rem_line);
  if (!s.ok) return;
  Operand sel = gen(s.cond);
  if (sel.k == Operand::kConst) {
    ldc_const(sel);
    sel.k = Operand::kStack;
  } else {
    load(sel);
  }
  if (is_byte(sel.type)) op("ord", "");
  int out = code_.new_label();
  // The dispatch precedes the arms.
  std::vector<int> arm_labels;
  std::map<long long, int> arm_of;  // label value -> code label
  for (const CaseArm& arm : s.arms) {
    arm_labels.push_back(code_.new_label());
    for (long long v : arm.labels) arm_of[v] = arm_labels.back();
  }
  if (arm_of.empty()) {
    jump("fjp", out);
  } else {
    case_dispatch(sel, arm_of);
  }
  for (size_t i = 0; i < s.arms.size(); ++i) {
    place_label(arm_labels[i]);
    gen_statement(*s.arms[i].body);
    if (!s.arms[i].last) jump("ujp", out);
  }
  place_label(out);
}

void Parser::gen_with(const Stmt& s) {
  rem(s.rem_line);
  size_t n = with_.size();
  for (Expr* x : s.records) {
    with_record_ = x;
    Operand r = gen(x);
    with_record_ = nullptr;
    if (r.type->kind != Kind::kRecord) continue;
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
  }
  gen_statement(*s.body[0]);
  with_.resize(n);
}

// ===================================================================== standard procedures

void Parser::push_file(const FileRef& f) {
  if (f.component) {
    if (f.temp >= 0) {
      op("loda", num(0) + num(f.temp / 2));
      return;
    }
    Operand o = gen(f.component);
    push_address(o);
    return;
  }
  if (!f.var) {
    op("lao", num(f.key));
    return;
  }
  Var* v = f.var;
  if (v->mode == Mode::kRef) {
    if (v->level == 0)
      op("ldoa", num(v->offset / 2));
    else
      op("loda", num(level_diff(v->level)) + num(v->offset / 2));
  } else if (v->level == 0) {
    op("lao", num(v->offset));
  } else {
    op("lda", num(level_diff(v->level)) + num(v->offset));
  }
}

// Whether evaluating e may call a routine of the program (an expression without one changes no
// file's mode).
bool Parser::may_call(const Expr* e) {
  std::vector<const Expr*> todo;
  if (e) todo.push_back(e);
  while (!todo.empty()) {
    const Expr* x = todo.back();
    todo.pop_back();
    if (x->k == Expr::kCall) return true;
    if (x->a) todo.push_back(x->a);
    if (x->b) todo.push_back(x->b);
    for (const Expr* y : x->args)
      if (y) todo.push_back(y);
  }
  return false;
}

// The file pushed for an operation: one the program declares is first checked for the mode
// the operation needs (Input and Output are always in theirs).
void Parser::push_file_for(const FileRef& f, FileUse use) {
  push_file(f);
  // Input is checked where it has looked at its next character (get, eoln).
  const bool input = f.standard() && f.key == kInputKey && use != FileUse::kEof;
  if (f.standard() && !input) return;
  ldc_int(static_cast<int>(use));
  csp("mck");
  note_check(Position{}, "file", nullptr, 0, 0,
             f.var         ? f.var->name
             : f.component ? source_text(f.component->first, f.component->end)
                           : std::string("input"));
}

void Parser::csp(const char* name) {
  op("csp", std::string("         ") + name);
}

// write(r) without a width: ISO's floating-point form with 17 significant digits, enough to
// tell every double apart (the text reads back as the same value); Free Pascal's figure too.
constexpr int kFloatDefaultWidth = 24;

void Parser::gen_write(const Stmt& st, bool line) {
  const FileRef& f = st.file;
  // The file's mode is checked once for the statement, unless an argument calls a routine
  // (which might reset the file) between its writes.
  bool calls = false;
  for (const WriteArg& a : st.writes)
    calls |= may_call(a.value) || may_call(a.width) || may_call(a.precision);
  bool checked = false;
  auto push_written = [&] {
    if (checked) {
      push_file(f);
      return;
    }
    push_file_for(f, FileUse::kWrite);
    checked = !calls;
  };
  for (const WriteArg& a : st.writes) {
    Expr* ee = a.value;
    Expr *we = a.width, *de = a.precision;
    bool has_d = de != nullptr;
    if (!f.text) {
      // write to a binary file: the value goes through the buffer variable
      int t = temp(std::max(8, f.elem->size));
      op("lda", num(0) + num(t));
      Operand e = gen(ee);
      load(e);
      range_check(f.elem, e, ee->at, f.var ? f.var->name + "^" : std::string());
      if (f.elem->kind == Kind::kArray || f.elem->kind == Kind::kRecord) {
        op("movi", num(f.elem->size));
      } else {
        op(std::string("sto") + type_letter(f.elem), "");
      }
      op("lda", num(0) + num(t));
      push_written();
      csp("wbf");
      continue;
    }
    Operand e = gen(ee);
    Kind k = host(e.type)->kind;
    // The value is on the stack before the width's code starts, and the width before the
    // precision's: an element's address left for a later load would be taken for the other.
    // A width or precision computed at run time must be at least 1, as a constant one is.
    auto at_least_one = [&](Expr* x, const char* what) {
      Operand o = gen(x);
      const bool constant = o.k == Operand::kConst, proved = !constant && o.ranged && o.lo >= 1;
      load(o);
      if (proved) rely_on(x);
      if (constant || proved) return;
      op("chki", " 1 32767");
      note_check(x->at, "value", nullptr, 1, 32767, what);
    };
    auto width = [&](long long dflt) {
      if (!we) {
        ldc_int(dflt);
        return;
      }
      at_least_one(we, "the field width");
    };
    auto precision = [&]() { at_least_one(de, "the fraction digits"); };
    if (e.type == t_error_) continue;
    if (k == Kind::kBoolean) {
      load_cond_value(e);
    } else {
      load(e);
    }
    if (k == Kind::kInteger) {
      width(11);
      push_written();
      csp("wri");
    } else if (k == Kind::kChar) {
      width(1);
      push_written();
      csp("wrc");
    } else if (k == Kind::kBoolean) {
      width(5);
      push_written();
      csp("wrb");
    } else if (k == Kind::kReal && has_d) {
      width(0);
      precision();
      push_written();
      csp("wrx");
    } else if (k == Kind::kReal) {
      width(kFloatDefaultWidth);
      push_written();
      csp("wre");
    } else if (is_string(e.type)) {
      long long n = string_length(e.type);
      width(n);
      ldc_int(n);
      push_written();
      csp("wrs");
    }
  }
  if (line) {
    push_written();
    csp("wln");
  }
}

void Parser::gen_read(const Stmt& st, bool line) {
  const FileRef& f = st.file;
  bool input = !f.var && f.key == kInputKey;
  for (const ReadArg& a : st.reads) {
    Operand v = gen(a.target);
    note_store(v, nullptr);
    // What is read into a subrange variable is checked there as an assignment's value is: the
    // file may hold anything. A computed address is kept for the check.
    const bool checked = v.type->kind == Kind::kSubrange;
    int t = -1;
    if (checked && !v.place.direct) {
      push_address(v);
      t = temp(8) / 2;
      op("stra", num(0) + num(t));
    }
    auto push_target = [&] {
      if (t >= 0) {
        op("loda", num(0) + num(t));
      } else {
        Operand target = v;
        push_address(target);
      }
    };
    if (!f.text && host(v.type)->kind == Kind::kReal && host(f.elem)->kind == Kind::kInteger) {
      // An integer read into a real: through a temporary, then converted.
      int n = temp(8);
      op("lda", num(0) + num(n));
      push_file_for(f, FileUse::kRead);
      csp("rbf");
      push_target();
      Operand read;
      read.k = Operand::kPlace;
      read.type = t_int_;
      read.place = Place{true, cur_->level, n};
      load(read);
      convert_to_real(read, false);
      op("stor");
      continue;
    }
    if (!f.text) {
      push_target();
      push_file_for(f, FileUse::kRead);
      csp("rbf");
      if (checked) check_read_value(v, t);
      continue;
    }
    Kind k = host(v.type)->kind;
    if (input && looks_ && a.number) {
      // Input may hold a character already (a look by eoln, eof or input^): it goes back to
      // the stream, so that the machine reads the number as it would without the look.
      int plain = code_.new_label();
      op("ldob", num(kLookedByte));
      jump("fjp", plain);
      op("lao", num(kInputKey));
      csp("ugt");
      forget_look();
      code_.place(plain);
    }
    push_target();
    // Input's character read is checked once it is taken (below).
    if (input && k == Kind::kChar) {
      push_file(f);
    } else {
      push_file_for(f, FileUse::kRead);
    }
    if (k == Kind::kInteger) {
      csp("rdo");
    } else if (k == Kind::kReal) {
      csp("rde");
    } else if (k == Kind::kChar) {
      csp("rdc");
      if (input && looks_) forget_look();
      if (input) {
        // Input took the character only now: whether it lay past the end shows afterwards.
        push_file_for(f, FileUse::kReadDone);
        int next = code_.new_label();
        jump("fjp", next);
        code_.place(next);
      }
    }
    if (checked) check_read_value(v, t);
  }
  if (line) {
    push_file_for(f, FileUse::kRead);
    csp("rln");
    if (input && looks_) forget_look();
  }
}

// The subrange variable v just read (its address in the temporary cell t when not direct)
// checked against its range; the value loaded for the check is dropped again.
void Parser::check_read_value(const Operand& v, int t) {
  Operand x = v;
  if (t >= 0) {
    op("loda", num(0) + num(t));
    x.k = Operand::kPlace;
    x.place = {false, 0, 0};
  }
  x.ranged = false;
  load(x);
  range_check(v.type, x, v.first >= 0 ? toks_[static_cast<size_t>(v.first)].at : Position{},
              source_text(v.first, v.last));
  int next = code_.new_label();
  jump("fjp", next);
  code_.place(next);
}

// ISO's Input holds its next character in input^ whenever the program looks; the machine reads
// Input only when a character is needed. A look takes the character into the buffer once and
// notes that it did (a byte of cell 5 no file uses), until a read takes the character.
void Parser::look_at_input() {
  results_[kInputLookKey].full = true;
  if (!looks_) return;
  int held = code_.new_label();
  op("ldob", num(kLookedByte));
  op("notb");
  jump("fjp", held);
  op("lao", num(kInputKey));
  csp("get");
  op("ldcb", " 1");
  op("srob", num(kLookedByte));
  code_.place(held);
}

void Parser::forget_look() {
  op("ldcb", " 0");
  op("srob", num(kLookedByte));
}

void Parser::gen_pack(const Stmt& st) {
  // What an argument left on the stack waits in a temporary, so that the move's two addresses
  // can be pushed in the order it takes them: an address not yet complete, or an index that is
  // not a constant or a variable.
  auto park_address = [&](Operand& o) {
    if (o.k != Operand::kPlace || o.place.direct) return -1;
    apply_pending(o.place);
    int t = temp(8) / 2;
    op("stra", num(0) + num(t));
    return t;
  };
  auto unpark_address = [&](Operand& o, int t) {
    if (t < 0) {
      push_address(o);
      return;
    }
    op("loda", num(0) + num(t));
    o.k = Operand::kStack;
  };
  auto park_index = [&](Operand& i) {
    if (i.k == Operand::kConst || (i.k == Operand::kPlace && i.place.direct)) return;
    load(i);
    if (is_byte(i.type)) op("ord");
    int t = temp(8);
    op("stri", num(0) + num(t / 2));
    i.k = Operand::kPlace;
    i.type = t_int_;
    i.place = {true, cur_->level, t};
  };
  if (st.std == sPack) {
    Operand arr = gen(st.args[0]);
    Operand i = gen(st.args[1]);
    Operand zz = gen(st.args[2]);
    note_element_stores(zz);
    int tz = park_address(zz);
    park_index(i);
    int ta = park_address(arr);
    // z's address first (the destination), then a[i].
    unpark_address(zz, tz);
    unpark_address(arr, ta);
    push_element_address(arr, i, zz.type->hi - zz.type->lo + 1);
    op("movi", num(zz.type->size));
  } else {
    Operand zz = gen(st.args[0]);
    Operand arr = gen(st.args[1]);
    Operand i = gen(st.args[2]);
    note_element_stores(arr);
    park_index(i);
    int ta = park_address(arr);
    int tz = park_address(zz);
    unpark_address(arr, ta);
    push_element_address(arr, i, zz.type->hi - zz.type->lo + 1);
    unpark_address(zz, tz);
    op("movi", num(zz.type->size));
  }
}

// A file in an array, a record or the heap is opened by its first rewrite or reset, as a scratch
// file of its own (its block's end or its dispose closes it).
void Parser::open_component(const FileRef& f) {
  csp("ops");
  ldc_int(f.text ? 1 : f.elem->size);
  const Var* root = f.component->root;
  op("lca", "'" + (root ? root->lower : std::string("file")) + "'");
  push_file(f);
  op(f.text ? "opn" : "opnf", "");
}

// The files of the variable at `from`, of type t (a record or array that holds files), are closed.
void Parser::close_component_files(const Place& from, Type* t) {
  Operand o;
  o.k = Operand::kPlace;
  o.type = t;
  o.place = from;
  push_address(o);
  o.k = Operand::kPlace;
  o.place.offset += t->size;
  push_address(o);
  csp("unw");
}

void Parser::gen_std_statement(const Stmt& st) {
  if (!st.ok) return;
  const FileRef& f = st.file;
  f.temp = -1;
  if (f.component) {
    // The designator is evaluated once; each operation takes its address from the temporary.
    Operand o = gen(f.component);
    push_address(o);
    int t = temp(8);
    op("stra", num(0) + num(t / 2));
    f.temp = t;
  }
  switch (st.std) {
    case sWrite:
    case sWriteln: gen_write(st, st.std == sWriteln); return;
    case sRead:
    case sReadln: gen_read(st, st.std == sReadln); return;
    case sGet:
      // ISO's get moves past input^: the machine's Input has to take that character first.
      if (!f.var && f.key == kInputKey) look_at_input();
      push_file_for(f, FileUse::kRead);
      csp("get");
      return;
    case sPut:
      push_file_for(f, FileUse::kWrite);
      csp("put");
      return;
    case sFlush:
      push_file(f);
      csp("fls");
      return;
    case sPage: {
      push_file_for(f, FileUse::kWrite);
      csp("pge");
      // page leaves the file on the stack; a jump to the next record drops it
      int l = code_.new_label();
      jump("fjp", l);
      code_.place(l);
      return;
    }
    case sReset:
      if (f.standard()) return;  // Input is always ready for reading
      if (f.component) open_component(f);
      push_file(f);
      csp("rew");
      push_file(f);
      csp("get");
      return;
    case sRewrite:
      if (f.standard()) return;  // Output is always ready for writing
      if (f.component) open_component(f);
      // The file's own external file, emptied: through a VAR parameter, the actual's.
      push_file(f);
      csp("trn");
      return;
    case sMark:
    case sRelease: {
      Operand p = gen(st.args[0]);
      if (p.place.level == 0) {
        ldc_int(p.place.offset / 8);
      } else {
        op("lda", num(level_diff(p.place.level)) + " 0");
        op("inca", num(p.place.offset / 8));
      }
      csp(st.std == sMark ? "sav" : "rst");
      return;
    }
    case sNew: {
      if (keeps_tags(host(st.args[0]->type)->base)) {
        gen_new_tagged(st);
        return;
      }
      Operand p = gen(st.args[0]);
      push_address(p);
      ldc_int(st.size);
      csp("new");
      return;
    }
    case sDispose: {
      Operand p = gen(st.args[0]);
      load(p);
      long long size = st.size;
      if (keeps_tags(host(st.args[0]->type)->base)) {
        const Expr* q = st.args[0];
        const Position at = q->first >= 0 ? toks_[static_cast<size_t>(q->first)].at : q->at;
        op("chka", " 0 0");
        note_check(at, "pointer", q->type, 0, 0, source_text(q->first, q->end));
        check_tags(q, st.variant, at, "dispose", source_text(q->first, q->end));
        size += kTagWord;
      }
      if (contains_file(host(st.args[0]->type)->base)) {
        // The files of the variable are closed before its cells are given back.
        int t = temp(8) / 2;
        op("stra", num(0) + num(t));
        op("loda", num(0) + num(t));
        op("loda", num(0) + num(t));
        ldc_int(1);
        op("ixa", num(st.size));
        csp("unw");
        op("loda", num(0) + num(t));
      }
      ldc_int((size + 7) / 8);
      csp("dsp");
      return;
    }
    case sPack:
    case sUnpack: gen_pack(st); return;
    case sRename:
      op("lca", "'" + st.text + "'");
      push_file(f);
      csp("rnm");
      return;
    case sHalt:
      if (!st.args.empty()) {
        Operand c = gen(st.args[0]);
        load(c);
        op("hlti", "");
      } else {
        op("hlt");
      }
      return;
    case sArgv:
    case sFilename: {
      int ta = temp(8) / 2;
      if (st.std == sArgv) {
        Operand i = gen(st.args[0]);
        load(i);
        csp("agv");
      } else {
        push_file(f);
        csp("nam");
      }
      op("stra", num(0) + num(ta));
      Operand d = gen(st.args.back());
      copy_text(d, ta);
      return;
    }
    default: return;
  }
}
// Copies the zero-terminated text whose address is in the temporary cell `ta` (word offset)
// into the string variable d, cut at its length or padded with blanks.
void Parser::copy_text(Operand& d, int ta) {
  int n = static_cast<int>(string_length(d.type));
  int td = temp(8) / 2, tk = temp(8) / 2, tc = temp(8);
  push_address(d);
  op("stra", num(0) + num(td));
  ldc_int(0);
  op("stri", num(0) + num(tk));
  int top = code_.new_label(), out = code_.new_label(), nonzero = code_.new_label(),
      put = code_.new_label();
  code_.place(top);
  op("lodi", num(0) + num(tk));
  ldc_int(n);
  op("lesi", "");
  jump("fjp", out);
  op("loda", num(0) + num(ta));
  op("indc", " 0");
  op("strc", num(0) + num(tc));
  op("lodc", num(0) + num(tc));
  op("ldcc", " $00");
  op("equc", "");
  jump("fjp", nonzero);
  op("ldcc", " $20");
  op("strc", num(0) + num(tc));
  jump("ujp", put);
  code_.place(nonzero);
  op("loda", num(0) + num(ta));
  op("incr", " 1");
  op("stra", num(0) + num(ta));
  code_.place(put);
  op("loda", num(0) + num(td));
  op("lodi", num(0) + num(tk));
  op("ixa", " 1");
  op("lodc", num(0) + num(tc));
  op("stoc", "");
  op("lodi", num(0) + num(tk));
  op("inci", " 1");
  op("stri", num(0) + num(tk));
  jump("ujp", top);
  code_.place(out);
}

// For the value ranges: every element of the array variable `a` may be stored into.
void Parser::note_element_stores(Operand a) {
  a.path = 1;
  while (a.type->kind == Kind::kArray) a.type = a.type->base;
  note_store(a, nullptr);
}

// Pushes the address of a[i], with i checked against a's bounds (pack and unpack).
void Parser::push_element_address(Operand& a, Operand& i, long long count) {
  const Type* t = a.type;
  if (t->conformant) {
    push_conformant_element(a, i, count);
    return;
  }
  long long stride = t->size / std::max(1LL, t->hi - t->lo + 1);
  // The `count` elements from a[i] on must all lie in a.
  long long last = t->hi - std::max(0LL, count - 1);
  push_address(a);
  load(i);
  op("chki", num(t->lo) + num(last));
  note_check(a.first >= 0 ? toks_[static_cast<size_t>(a.first)].at : Position{}, "index", t->index,
             t->lo, last, source_text(a.first, a.last));
  if (t->lo) op(t->lo > 0 ? "deci" : "inci", num(std::llabs(t->lo)));
  op("ixa", num(stride));
}

}  // namespace zuvu::pc::detail
