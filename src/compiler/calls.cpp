// Calls of the program's routines and of the standard procedures and functions.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// ===================================================================== calls

void Parser::routine_argument(Routine* formal, Position at) {
  if (!is(Tok::kIdent)) {
    expect(Tok::kIdent, "a procedure or function name");
    return;
  }
  Token t = tok();
  next();
  Symbol* s = lookup(t.lower);
  static const char* kReal[] = {"sin", "cos", "exp", "ln", "sqrt", "arctan"};
  if (s && s->kind == SymKind::kStandard) {
    for (int i = 0; i < 6; ++i) {
      if (t.lower == kReal[i]) {
        if (!formal->function || formal->params.size() != 1) {
          error(t.at, "'" + t.text + "' does not match the parameter's heading");
        }
        Entry e;
        op("lda", " 0", 1);
        code_.entries().back().address_of = std_wrapper(i);
        return;
      }
    }
    error(t.at,
          "only sin, cos, exp, ln, sqrt and arctan of the standard functions can be "
          "passed as parameters");
    return;
  }
  if (!s || s->kind != SymKind::kRoutine) {
    error(t.at, "'" + t.text + "' is not a procedure or function");
    return;
  }
  Routine* r = s->routine;
  if (r->function != formal->function || r->params.size() != formal->params.size()) {
    error(t.at, "'" + t.text + "' does not match the parameter's heading");
    return;
  }
  for (size_t i = 0; i < r->params.size(); ++i) {
    const Param& a = r->params[i];
    const Param& b = formal->params[i];
    if (a.ref != b.ref || a.routine != b.routine ||
        (!a.routine && host(a.var->type) != host(b.var->type))) {
      error(t.at, "the parameters of '" + t.text + "' do not match the parameter's heading");
      return;
    }
  }
  if (r->external) {
    error(t.at, "an external procedure cannot be passed as a parameter");
    return;
  }
  if (r->formal) {
    Var* v = r->formal;
    if (v->level == 0) {
      op("ldoa", num(v->offset / 2), 1);
    } else {
      op("loda", num(level_diff(v->level)) + num(v->offset / 2), 1);
    }
    return;
  }
  (void)at;
  // The static link the routine will need, and its entry's code address.
  op("lda", num(cur_->level - (r->level - 1)), 1);
  code_.entries().back().address_of = r->label;
}

int Parser::trampoline(int cells) {
  auto it = trampolines_.find(cells);
  if (it != trampolines_.end()) return it->second;
  int l = code_.new_label();
  trampolines_[cells] = l;
  return l;
}

int Parser::std_wrapper(int which) {
  auto it = wrappers_.find(which);
  if (it != wrappers_.end()) return it->second;
  int l = code_.new_label();
  wrappers_[which] = l;
  return l;
}

void Parser::call_routine(Routine* r, Position at, bool in_expr) {
  (void)in_expr;
  if (r->formal) {
    // The mark's static link is set by the trampoline from the parameter's value.
    op("mst", " 0", 5);
  } else if (!r->external) {
    op("mst", num(cur_->level - (r->level - 1)), 5);
  }
  size_t n = 0;
  bool open = accept(Tok::kLParen);
  if (open || !r->params.empty()) {
    if (!open) {
      error(at, "'" + r->name + "' needs " + std::to_string(r->params.size()) + " argument(s)");
      return;
    }
    do {
      Position aat = tok().at;
      if (n >= r->params.size()) {
        error(aat, "too many arguments for '" + r->name + "'");
        Operand skip = expression();
        (void)skip;
        continue;
      }
      const Param& p = r->params[n++];
      if (p.routine) {
        routine_argument(p.signature, aat);
        continue;
      }
      Type* t = p.var->type;
      if (p.ref) {
        Operand a = expression();
        if (!a.variable || a.k != Operand::kPlace) {
          if (a.type != t_error_) error(aat, "a var parameter needs a variable");
          continue;
        }
        if (host(a.type) != host(t) &&
            !(is_string(a.type) && is_string(t) && compatible(a.type, t))) {
          if (a.type != t_error_ && t != t_error_) {
            error(aat, "the variable's type is not the parameter's type");
          }
        }
        if (a.root && a.root->for_control && a.root->owner == cur_) {
          error(aat,
                "the control variable of a running for loop cannot be passed as a var parameter");
        }
        note_store(a, nullptr);
        if (a.path == 0 && a.type && a.type->kind == Kind::kArray) {
          Operand e = a;
          e.path = 1;
          while (e.type->kind == Kind::kArray) e.type = e.type->base;
          note_store(e, nullptr);
        }
        push_address(a);
        if (r->external) {
          if (t->kind == Kind::kText || t->kind == Kind::kFile) {
            op("csp", "         pfp");
          } else {
            op("arga");
          }
        }
        continue;
      }
      Operand a = expression();
      if (!assignable(t, a, aat)) continue;
      bool structured = t->kind == Kind::kArray || t->kind == Kind::kRecord;
      if (structured) {
        load(a);
        if (r->external) op("arga");
        continue;
      }
      bool to_real = host(t)->kind == Kind::kReal;
      if (to_real && a.k == Operand::kConst) convert_to_real(a, false);
      load(a);
      if (to_real) convert_to_real(a, false);
      range_check(t, a, aat, "parameter " + p.var->name + " of " + r->name);
      if (r->external) op(std::string("arg") + type_letter(t));
    } while (accept(Tok::kComma));
    expect(Tok::kRParen);
  }
  if (n < r->params.size()) {
    error(at, "'" + r->name + "' needs " + std::to_string(r->params.size()) + " argument(s)");
  }
  int cells = r->param_cells;
  if (r->external) {
    char letter = r->function ? type_letter(r->result) : 'p';
    op(std::string("cup") + letter, num(cells) + " '" + r->external_name + "'",
       -cells + (r->function ? 1 : 0));
    return;
  }
  if (r->formal) {
    Var* v = r->formal;
    if (v->level == 0) {
      op("ldoa", num(v->offset / 2), 1);
    } else {
      op("loda", num(level_diff(v->level)) + num(v->offset / 2), 1);
    }
    code_.op("cup", num(cells + 1), r->function ? -(cells + 5) : -(cells + 6), trampoline(cells));
    return;
  }
  code_.op("cup", num(cells), r->function ? -(cells + 4) : -(cells + 5), r->label);
}

// ===================================================================== standard routines

void Parser::push_file(const FileRef& f) {
  if (!f.var) {
    op("lao", num(f.key), 1);
    return;
  }
  Var* v = f.var;
  if (v->mode == Mode::kRef) {
    if (v->level == 0)
      op("ldoa", num(v->offset / 2), 1);
    else
      op("loda", num(level_diff(v->level)) + num(v->offset / 2), 1);
  } else if (v->level == 0) {
    op("lao", num(v->offset), 1);
  } else {
    op("lda", num(level_diff(v->level)) + num(v->offset), 1);
  }
}

// Reads a file argument if the next argument is one; `consumed` tells whether it was.
bool Parser::file_arg(FileRef& f, bool& consumed) {
  consumed = false;
  if (!is(Tok::kIdent)) return true;
  Symbol* s = lookup(tok().lower);
  for (const WithEntry& w : with_) {
    for (const Field& x : w.record->fields) {
      if (x.lower == tok().lower) return true;
    }
  }
  if (!s || s->kind != SymKind::kVar) return true;
  Type* t = s->var->type;
  if (t->kind != Kind::kText && t->kind != Kind::kFile) return true;
  // A file variable followed by '^' or '[' is a buffer access, not the file argument.
  if (ahead().kind == Tok::kCaret) return true;
  next();
  s->var->used = true;
  consumed = true;
  f.var = s->var;
  f.text = t->kind == Kind::kText;
  f.elem = t->kind == Kind::kText ? t_char_ : t->base;
  if (s->var->program_file && s->var->lower == "input") f = FileRef{nullptr, 40, true, t_char_};
  if (s->var->program_file && s->var->lower == "output") f = FileRef{nullptr, 42, true, t_char_};
  return true;
}

void Parser::csp(const char* name, int depth) {
  op("csp", std::string("         ") + name, depth);
}

// Whether the write item ahead, past its value, has a width and a precision: two colons before
// the comma or parenthesis that ends it.
bool Parser::precision_ahead() const {
  int nest = 0, colons = 0;
  for (size_t i = pos_; i < toks_.size(); ++i) {
    switch (toks_[i].kind) {
      case Tok::kLParen:
      case Tok::kLBrack: ++nest; break;
      case Tok::kRParen:
      case Tok::kRBrack:
        if (--nest < 0) return colons == 2;
        break;
      case Tok::kComma:
        if (nest == 0) return colons == 2;
        break;
      case Tok::kColon:
        if (nest == 0) ++colons;
        break;
      case Tok::kSemi:
      case Tok::kEnd: return false;
      default: break;
    }
  }
  return false;
}

void Parser::write_args(bool line) {
  FileRef f{nullptr, 42, true, t_char_};
  if (accept(Tok::kLParen)) {
    bool consumed;
    file_arg(f, consumed);
    bool first = true;
    if (consumed) {
      if (!accept(Tok::kComma)) {
        expect(Tok::kRParen);
        if (line) {
          push_file(f);
          csp("wln", -1);
        }
        return;
      }
    }
    do {
      (void)first;
      Position at = tok().at;
      // A binary file's value goes through the buffer variable: its address first.
      int buffer = -1;
      if (!f.text) {
        buffer = temp(std::max(8, f.elem->size));
        op("lda", num(0) + num(buffer), 1);
      }
      // A number with a precision goes to a routine: its mark precedes the value.
      bool marked = f.text && precision_ahead();
      if (marked) code_.op("mst", " 0", 5);
      Operand e = expression();
      Kind ek = host(e.type)->kind;
      if (marked && e.type != t_error_ && ek != Kind::kInteger && ek != Kind::kReal) {
        error(at, "only a number is written with a precision, not " + type_name(e.type));
      }
      if (f.text && e.type != t_error_) {
        // The value goes first: the widths' code must follow it.
        if (host(e.type)->kind == Kind::kBoolean) {
          load_cond(e);
        } else {
          load(e);
        }
      }
      Operand w, d;
      bool has_w = false, has_d = false;
      if (accept(Tok::kColon)) {
        has_w = true;
        w = expression();
        if (host(w.type)->kind != Kind::kInteger) error(at, "a field width must be an integer");
        if (accept(Tok::kColon)) {
          has_d = true;
          d = expression();
          if (host(d.type)->kind != Kind::kInteger) error(at, "a precision must be an integer");
        }
      }
      if (!f.text) {
        // write to a binary file: the value goes through the buffer variable
        if (!compatible(f.elem, e.type)) error(at, "the value's type is not the file's");
        int t = buffer;
        load(e);
        if (f.elem->kind == Kind::kArray || f.elem->kind == Kind::kRecord) {
          op("movi", num(f.elem->size), -2);
        } else {
          op(std::string("sto") + type_letter(f.elem), "", -2);
        }
        op("lda", num(0) + num(t), 1);
        push_file(f);
        csp("wbf", -2);
        continue;
      }
      Kind k = host(e.type)->kind;
      if (has_w && w.k != Operand::kConst && host(e.type)->kind == Kind::kBoolean) {
        // Both arms of a boolean's write push the width: kept in a temporary.
        load(w);
        int t = temp(8);
        op("stri", num(0) + num(t / 2), -1);
        w = Operand{};
        w.k = Operand::kPlace;
        w.type = t_int_;
        w.place = {true, cur_->level, t};
      }
      auto width = [&](long long dflt) {
        if (has_w) {
          Operand copy = w;
          load(copy);
        } else {
          ldc_int(dflt);
        }
      };
      if (e.type == t_error_) continue;
      if (k == Kind::kInteger && has_d) {
        // An integer with a precision is written as the real it stands for.
        convert_to_real(e, false);
        k = Kind::kReal;
      }
      if (k == Kind::kInteger) {
        load(e);
        width(11);
        push_file(f);
        csp("wri", -3);
      } else if (k == Kind::kChar) {
        load(e);
        width(1);
        push_file(f);
        csp("wrc", -3);
      } else if (k == Kind::kBoolean) {
        load_cond(e);
        int lf = code_.new_label(), done = code_.new_label();
        jump("fjp", lf, -1);
        op("lca", "'true'", 1);
        width(5);
        ldc_int(4);
        jump("ujp", done);
        code_.adjust_depth(-3);
        code_.place(lf);
        op("lca", "'false'", 1);
        width(5);
        ldc_int(5);
        code_.place(done);
        push_file(f);
        csp("wrs", -4);
      } else if (k == Kind::kReal) {
        if (has_d) {
          int l = fixed_real_routine();
          if (!marked) error(at, "the precision of the write could not be read ahead of its value");
          load(w);
          load(d);
          push_file(f);
          code_.op("cup", " 4", -9, l);
        } else {
          load(e);
          width(1);
          ldc_int(15);
          push_file(f);
          csp("wrr", -4);
        }
      } else if (is_string(e.type)) {
        long long n = string_length(e.type);
        load(e);
        width(n);
        ldc_int(n);
        push_file(f);
        csp("wrs", -4);
      } else {
        error(at, "cannot write " + type_name(e.type));
      }
      (void)has_d;
    } while (accept(Tok::kComma));
    expect(Tok::kRParen);
  }
  if (line) {
    if (!f.text) error(tok().at, "writeln needs a text file");
    push_file(f);
    csp("wln", -1);
  }
}

void Parser::read_args(bool line) {
  FileRef f{nullptr, 40, true, t_char_};
  if (accept(Tok::kLParen)) {
    bool consumed;
    file_arg(f, consumed);
    if (!consumed || accept(Tok::kComma)) {
      do {
        Position at = tok().at;
        Operand v = expression();
        if (!v.variable || v.k != Operand::kPlace) {
          if (v.type != t_error_) error(at, "read needs a variable");
          continue;
        }
        if (v.root && v.root->for_control && v.root->owner == cur_) {
          error(at, "the control variable of a running for loop cannot be read into");
        }
        note_store(v, nullptr);
        if (!f.text) {
          push_address(v);
          push_file(f);
          csp("rbf", -2);
          continue;
        }
        Kind k = host(v.type)->kind;
        bool input = !f.var && f.key == kInputKey;
        if (input && looks_ && (k == Kind::kInteger || k == Kind::kReal)) {
          // Input may hold a character already (a look by eoln, eof or input^): the number is
          // then read from it on by a routine of the program's own; otherwise by the machine.
          push_address(v);
          int t = temp(8) / 2;
          op("stra", num(0) + num(t), -1);
          int plain = code_.new_label(), done = code_.new_label();
          op("ldob", num(kLookedByte), 1);
          jump("fjp", plain, -1);
          op("mst", " 0", 5);
          op("loda", num(0) + num(t), 1);
          code_.op("cup", " 1", -6, k == Kind::kInteger ? read_int_routine() : read_real_routine());
          jump("ujp", done);
          code_.place(plain);
          op("loda", num(0) + num(t), 1);
          push_file(f);
          csp(k == Kind::kInteger ? "rdi" : "rdr", -2);
          code_.place(done);
          continue;
        }
        push_address(v);
        push_file(f);
        if (k == Kind::kInteger) {
          csp("rdi", -2);
        } else if (k == Kind::kReal) {
          csp("rdr", -2);
        } else if (k == Kind::kChar) {
          csp("rdc", -2);
          if (input && looks_) forget_look();
        } else {
          error(at, "cannot read " + type_name(v.type));
        }
      } while (accept(Tok::kComma));
    }
    expect(Tok::kRParen);
  }
  if (line) {
    if (!f.text) error(tok().at, "readln needs a text file");
    push_file(f);
    csp("rln", -1);
    if (!f.var && f.key == kInputKey && looks_) forget_look();
  }
}

// ISO's Input holds its next character in input^ whenever the program looks; the machine reads
// Input only when a character is needed. A look takes the character into the buffer once and
// notes that it did (a byte of cell 5 no file uses), until a read takes the character.
void Parser::look_at_input() {
  results_[kInputLookKey].full = true;
  if (!looks_) return;
  int held = code_.new_label();
  op("ldob", num(kLookedByte), 1);
  op("notb");
  jump("fjp", held, -1);
  op("lao", num(kInputKey), 1);
  csp("get", -1);
  op("ldcb", " 1", 1);
  op("srob", num(kLookedByte), -1);
  code_.place(held);
}

void Parser::forget_look() {
  op("ldcb", " 0", 1);
  op("srob", num(kLookedByte), -1);
}

int Parser::read_int_routine() {
  if (!read_int_label_) read_int_label_ = code_.new_label();
  return read_int_label_;
}

int Parser::read_real_routine() {
  if (!read_real_label_) read_real_label_ = code_.new_label();
  return read_real_label_;
}

bool Parser::one_file_arg(FileRef& f, Position at, bool required) {
  f = FileRef{nullptr, 40, true, t_char_};
  if (!accept(Tok::kLParen)) {
    if (required) error(at, "a file argument is needed here");
    return !required;
  }
  bool consumed;
  file_arg(f, consumed);
  if (!consumed) {
    error(tok().at, "a file variable is needed here");
    skip_to({Tok::kRParen, Tok::kSemi});
    accept(Tok::kRParen);
    return false;
  }
  return true;
}

void Parser::standard_proc(Std s, Position at) {
  FileRef f;
  switch (s) {
    case sWrite:
    case sWriteln: write_args(s == sWriteln); return;
    case sRead:
    case sReadln: read_args(s == sReadln); return;
    case sGet:
    case sPut:
    case sReset:
    case sRewrite:
    case sPage:
    case sFlush: {
      if (!one_file_arg(f, at, s != sPage)) return;
      bool more = accept(Tok::kComma);
      if (more) {
        error(tok().at, "too many arguments");
        skip_to({Tok::kRParen});
      }
      if (s == sPage && !is(Tok::kRParen) && f.key == 40 && !f.var) {
        f.key = 42;
      }
      if (is(Tok::kRParen)) next();
      if (s == sPage && !f.var && f.key == 40) f.key = 42;
      if (s == sGet) {
        bool input = !f.var && f.key == kInputKey;
        // ISO's get moves past input^: the machine's Input has to take that character first.
        if (input) look_at_input();
        push_file(f);
        csp("get", -1);
      }
      if (s == sPut) {
        push_file(f);
        csp("put", -1);
      }
      if (s == sFlush) {
        push_file(f);
        csp("fls", -1);
      }
      if (s == sPage) {
        push_file(f);
        csp("pge", 0);
        // page leaves the file on the stack; a jump to the next record drops it
        int l = code_.new_label();
        jump("fjp", l, -1);
        code_.place(l);
      }
      if (s == sReset) {
        if (!f.var) return;  // Input is always ready for reading
        push_file(f);
        csp("rew", -1);
        push_file(f);
        csp("get", -1);
      }
      if (s == sRewrite) {
        if (!f.var) return;  // Output is always ready for writing
        push_file(f);
        op("dlt", "", -1);
        ldc_int(f.text ? 1 : f.elem->size);
        op("lca", "'" + f.var->lower + "'", 1);
        push_file(f);
        op(f.text ? "opn" : "opnf", "", -3);
      }
      return;
    }
    case sNew:
    case sDispose:
    case sMark:
    case sRelease: {
      expect(Tok::kLParen);
      Position pat = tok().at;
      Operand p = expression();
      if (host(p.type)->kind != Kind::kPointer || !p.variable || p.k != Operand::kPlace) {
        if (p.type != t_error_) error(pat, "a pointer variable is needed here");
        skip_to({Tok::kRParen});
        accept(Tok::kRParen);
        return;
      }
      Type* target = host(p.type)->base;
      int size = target->size;
      if (s == sMark || s == sRelease) {
        if (!p.place.direct || p.place.offset % 8 != 0 || !p.root || p.root->mode == Mode::kRef) {
          error(pat, "mark and release need an entire pointer variable");
        } else if (p.place.level == 0) {
          ldc_int(p.place.offset / 8);
        } else {
          op("lda", num(level_diff(p.place.level)) + " 0", 1);
          op("inca", num(p.place.offset / 8));
        }
        csp(s == sMark ? "sav" : "rst", -1);
        expect(Tok::kRParen);
        return;
      }
      // Variant tags: the size of the record with the selected arms, each tag choosing among
      // the arms of the part the previous one chose.
      int parent = 0;
      while (accept(Tok::kComma)) {
        Position cat = tok().at;
        Operand c;
        constant(c);
        bool found = false;
        if (target->kind == Kind::kRecord) {
          for (const Variant& v : target->variants) {
            if (v.parent != parent) continue;
            for (long long lab : v.labels) {
              if (lab == c.iv && !found) {
                size = std::max(v.size, 1);
                parent = v.id;
                found = true;
              }
            }
          }
        }
        if (!found) error(cat, "no variant of the record has this tag value");
      }
      expect(Tok::kRParen);
      if (s == sNew) {
        push_address(p);
        ldc_int(size);
        csp("new", -2);
      } else {
        load(p);
        ldc_int((size + 7) / 8);
        csp("dsp", -2);
      }
      return;
    }
    case sPack:
    case sUnpack: {
      expect(Tok::kLParen);
      Position pat = tok().at;
      if (s == sPack) {
        // pack(a, i, z): z := a[i .. i + length(z) - 1]
        Operand arr = expression();
        expect(Tok::kComma);
        if (arr.type->kind != Kind::kArray || arr.k != Operand::kPlace) {
          error(pat, "pack needs an array variable");
          skip_to({Tok::kRParen});
          accept(Tok::kRParen);
          return;
        }
        // z's address first (the destination), then a[i].
        Operand i = expression();
        expect(Tok::kComma);
        Operand zz = expression();
        expect(Tok::kRParen);
        if (zz.type->kind != Kind::kArray || zz.k != Operand::kPlace) {
          error(pat, "pack needs a packed array variable");
          return;
        }
        int tz = temp(8);
        note_element_stores(zz);
        push_address(zz);
        op("stra", num(0) + num(tz / 2), -1);
        op("loda", num(0) + num(tz / 2), 1);
        push_element_address(arr, i);
        op("movi", num(zz.type->size), -2);
      } else {
        // unpack(z, a, i): a[i ..] := z
        Operand zz = expression();
        expect(Tok::kComma);
        Operand arr = expression();
        expect(Tok::kComma);
        Operand i = expression();
        expect(Tok::kRParen);
        if (zz.type->kind != Kind::kArray || arr.type->kind != Kind::kArray ||
            zz.k != Operand::kPlace || arr.k != Operand::kPlace) {
          error(pat, "unpack needs two array variables");
          return;
        }
        int tz = temp(8);
        note_element_stores(arr);
        push_address(zz);
        op("stra", num(0) + num(tz / 2), -1);
        push_element_address(arr, i);
        op("loda", num(0) + num(tz / 2), 1);
        op("movi", num(zz.type->size), -2);
      }
      return;
    }
    case sRename: {
      if (!accept(Tok::kLParen)) {
        error(at, "rename needs a file and a name");
        return;
      }
      bool consumed;
      file_arg(f, consumed);
      if (!consumed || !f.var) {
        error(at, "rename needs a file variable");
        skip_to({Tok::kRParen});
        accept(Tok::kRParen);
        return;
      }
      expect(Tok::kComma);
      Operand n = expression();
      expect(Tok::kRParen);
      if (n.k != Operand::kConst ||
          !(n.type->kind == Kind::kString || host(n.type)->kind == Kind::kChar)) {
        error(at, "rename needs a string constant as the new name");
        return;
      }
      if (host(n.type)->kind == Kind::kChar) n.sv = std::string(1, static_cast<char>(n.iv));
      op("lca", "'" + n.sv + "'", 1);
      push_file(f);
      csp("rnm", -2);
      return;
    }
    case sHalt:
      if (accept(Tok::kLParen)) {
        Operand c = expression();
        expect(Tok::kRParen);
        load(c);
        op("hlti", "", 0);
      } else {
        op("hlt");
      }
      return;
    case sArgv:
    case sFilename: {
      expect(Tok::kLParen);
      int ta = temp(8) / 2;
      if (s == sArgv) {
        Position iat = tok().at;
        Operand i = expression();
        if (host(i.type)->kind != Kind::kInteger) error(iat, "argv needs an argument number");
        load(i);
        csp("agv", 0);
      } else {
        bool consumed;
        file_arg(f, consumed);
        if (!consumed || !f.var) {
          error(at, "filename needs a file variable");
          skip_to({Tok::kRParen});
          accept(Tok::kRParen);
          return;
        }
        push_file(f);
        csp("nam", 0);
      }
      op("stra", num(0) + num(ta), -1);
      expect(Tok::kComma);
      Position sat = tok().at;
      Operand d = expression();
      expect(Tok::kRParen);
      if (!is_string(d.type) || d.k != Operand::kPlace || !d.variable) {
        error(sat, "a string variable (packed array [1..n] of char) is needed here");
        return;
      }
      copy_text(d, ta);
      return;
    }
    default:
      error(at, "a function's result must be used");
      skip_to({Tok::kSemi, Tok::kEnd_});
      return;
  }
}

Operand Parser::standard_func(Std s, Position at) {
  Operand o;
  o.k = Operand::kStack;
  o.type = t_error_;
  if (s < fAbs) {
    error(at, "a procedure has no value");
    return o;
  }
  if (s == fArgc) {
    csp("agc", 1);
    op("inci", " 1");
    o.type = t_int_;
    return o;
  }
  if (s == fEof || s == fEoln || s == fFerror) {
    FileRef f{nullptr, 40, true, t_char_};
    if (is(Tok::kLParen)) {
      if (!one_file_arg(f, at, true)) return o;
      expect(Tok::kRParen);
    } else if (s == fFerror) {
      error(at, "ferror needs a file");
    }
    if (!f.var && f.key == kInputKey && s != fFerror) look_at_input();
    push_file(f);
    if (s == fEof) {
      csp("eof", 0);
      o.eof32 = true;
    } else if (s == fEoln) {
      if (!f.text) error(at, "eoln needs a text file");
      csp("eln", 0);
    } else {
      csp("err", 0);
      ldc_int(0);
      op("neqi", "", -1);
    }
    o.type = t_bool_;
    return o;
  }
  expect(Tok::kLParen);
  Position aat = tok().at;
  Operand a = expression();
  expect(Tok::kRParen);
  Kind k = host(a.type)->kind;
  if (a.type == t_error_) return o;
  auto need = [&](bool ok, const char* what) {
    if (!ok) error(aat, std::string("the argument must be ") + what);
    return ok;
  };
  bool c = a.k == Operand::kConst;
  switch (s) {
    case fAbs:
    case fSqr:
      if (!need(k == Kind::kInteger || k == Kind::kReal, "an integer or a real")) return o;
      if (c && k == Kind::kInteger) {
        Operand r = make_int(fold16(s == fAbs ? std::llabs(a.iv) : a.iv * a.iv, aat));
        return r;
      }
      if (c) {
        a.rv = s == fAbs ? std::fabs(a.rv) : a.rv * a.rv;
        return a;
      }
      load(a);
      op(std::string(s == fAbs ? "abs" : "sqr") + (k == Kind::kInteger ? "i" : "r"));
      o.type = a.type == t_real_ || k == Kind::kReal ? t_real_ : t_int_;
      if (k == Kind::kInteger && s == fAbs) {
        o.ranged = true;
        o.lo = 0;
        o.hi = 32767;
      }
      return o;
    case fSin:
    case fCos:
    case fExp:
    case fLn:
    case fSqrt:
    case fArctan: {
      if (!need(k == Kind::kInteger || k == Kind::kReal, "an integer or a real")) return o;
      load(a);
      convert_to_real(a, false);
      static const char* names[] = {"sin", "cos", "exp", "log", "sqt", "atn"};
      csp(names[s - fSin], 0);
      o.type = t_real_;
      return o;
    }
    case fOdd:
      if (!need(k == Kind::kInteger, "an integer")) return o;
      if (c) {
        Operand r;
        r.k = Operand::kConst;
        r.type = t_bool_;
        r.iv = a.iv & 1;
        return r;
      }
      load(a);
      op("odd");
      o.type = t_bool_;
      return o;
    case fOrd:
      if (!need(is_ordinal(a.type), "of an ordinal type")) return o;
      if (c) {
        Operand r = make_int(a.iv);
        return r;
      }
      load(a);
      if (is_byte(a.type)) op("ord");
      o.type = t_int_;
      o.ranged = a.ranged;
      o.lo = a.lo;
      o.hi = a.hi;
      if (is_byte(a.type) && !o.ranged) {
        o.ranged = true;
        o.lo = 0;
        o.hi = 255;
      }
      return o;
    case fChr:
      if (!need(k == Kind::kInteger, "an integer")) return o;
      if (c) {
        if (a.iv < 0 || a.iv > 255) error(aat, "chr needs a value from 0 to 255");
        Operand r;
        r.k = Operand::kConst;
        r.type = t_char_;
        r.iv = a.iv & 255;
        r.ranged = true;
        r.lo = r.hi = r.iv;
        return r;
      }
      load(a);
      if (!(a.ranged && a.lo >= 0 && a.hi <= 255)) {
        op("chki", " 0 255");
        note_check(aat, "value", nullptr, 0, 255, "the argument of chr");
      }
      op("chr");
      o.type = t_char_;
      return o;
    case fSucc:
    case fPred: {
      if (!need(is_ordinal(a.type), "of an ordinal type")) return o;
      long long lo, hi;
      ordinal_bounds(host(a.type), lo, hi);
      if (c) {
        Operand r = a;
        r.iv += s == fSucc ? 1 : -1;
        if (r.iv < lo || r.iv > hi) error(aat, "the value has no successor or predecessor");
        r.lo = r.hi = r.iv;
        return r;
      }
      load(a);
      char l = type_letter(a.type);
      op(std::string(s == fSucc ? "inc" : "dec") + l, " 1");
      const std::string what = std::string("the result of ") + (s == fSucc ? "succ" : "pred");
      if (is_byte(a.type)) {
        op("ord");
        op("chki", num(lo) + num(hi));
        note_check(aat, "value", const_cast<Type*>(host(a.type)), lo, hi, what);
      } else if (host(a.type)->kind == Kind::kEnum || (hi - lo) < 65535) {
        op("chki", num(lo) + num(hi));
        note_check(aat, "value", const_cast<Type*>(host(a.type)), lo, hi, what);
      }
      o.type = const_cast<Type*>(host(a.type));
      return o;
    }
    case fTrunc:
    case fRound:
      if (!need(k == Kind::kReal, "a real")) return o;
      if (c) {
        double v = s == fTrunc ? std::trunc(a.rv) : std::round(a.rv);
        if (v < -32768 || v > 32767) error(aat, "the result is beyond the machine's integers");
        return make_int(static_cast<long long>(std::max(-32768.0, std::min(32767.0, v))));
      }
      load(a);
      op(s == fTrunc ? "trc" : "rnd");
      o.type = t_int_;
      return o;
    case fSystem: {
      o.type = t_int_;
      if (a.k == Operand::kConst && (a.type->kind == Kind::kString || k == Kind::kChar)) {
        if (k == Kind::kChar) a.sv = std::string(1, static_cast<char>(a.iv));
        op("lca", "'" + a.sv + "'", 1);
        csp("sys", 0);
        return o;
      }
      if (!is_string(a.type) || a.k == Operand::kConst) {
        error(aat, "system needs a string");
        return o;
      }
      // The command text needs its zero byte: the string is copied into a temporary first.
      int n = static_cast<int>(string_length(a.type));
      int t = temp(n + 1);
      load(a);
      int source = temp(8) / 2;
      op("stra", num(0) + num(source), -1);
      op("lda", num(0) + num(t), 1);
      op("loda", num(0) + num(source), 1);
      op("movi", num(n), -2);
      op("lda", num(0) + num(t + n), 1);
      op("ldcc", " $00", 1);
      op("stoc", "", -2);
      op("lda", num(0) + num(t), 1);
      csp("sys", 0);
      return o;
    }
    default: error(at, "not a function"); return o;
  }
}

// Copies the zero-terminated text whose address is in the temporary cell `ta` (word offset)
// into the string variable d, cut at its length or padded with blanks.
void Parser::copy_text(Operand& d, int ta) {
  int n = static_cast<int>(string_length(d.type));
  int td = temp(8) / 2, tk = temp(8) / 2, tc = temp(8);
  push_address(d);
  op("stra", num(0) + num(td), -1);
  ldc_int(0);
  op("stri", num(0) + num(tk), -1);
  int top = code_.new_label(), out = code_.new_label(), nonzero = code_.new_label(),
      put = code_.new_label();
  code_.place(top);
  op("lodi", num(0) + num(tk), 1);
  ldc_int(n);
  op("lesi", "", -1);
  jump("fjp", out, -1);
  op("loda", num(0) + num(ta), 1);
  op("indc", " 0");
  op("strc", num(0) + num(tc), -1);
  op("lodc", num(0) + num(tc), 1);
  op("ldcc", " $00", 1);
  op("equc", "", -1);
  jump("fjp", nonzero, -1);
  op("ldcc", " $20", 1);
  op("strc", num(0) + num(tc), -1);
  jump("ujp", put);
  code_.place(nonzero);
  op("loda", num(0) + num(ta), 1);
  op("incr", " 1");
  op("stra", num(0) + num(ta), -1);
  code_.place(put);
  op("loda", num(0) + num(td), 1);
  op("lodi", num(0) + num(tk), 1);
  op("ixa", " 1", -1);
  op("lodc", num(0) + num(tc), 1);
  op("stoc", "", -2);
  op("lodi", num(0) + num(tk), 1);
  op("inci", " 1");
  op("stri", num(0) + num(tk), -1);
  jump("ujp", top);
  code_.place(out);
}

bool Parser::declared_outer_label(long long n) const {
  for (const auto& m : outer_labels_) {
    if (m.count(n)) return true;
  }
  return false;
}

int Parser::fixed_real_routine() {
  if (!fixed_label_) fixed_label_ = code_.new_label();
  return fixed_label_;
}

void Parser::finish() {
  if (fixed_label_) emit_fixed_real_routine(code_, fixed_label_);
  if (read_int_label_) emit_read_int_routine(code_, read_int_label_);
  if (read_real_label_) emit_read_real_routine(code_, read_real_label_);
  // A call through a procedure parameter: the trampoline puts the parameter's static link into
  // the new mark and jumps to its code address (xjp adds the label's value, 0).
  for (auto& [cells, label] : trampolines_) {
    if (!zero_label_) {
      zero_label_ = code_.new_label();
      code_.define(zero_label_, 0);
    }
    int w = (5 + cells) * 4;
    code_.place(label);
    op("lodi", " 0" + num(w));
    op("stri", " 0 4");
    op("lodi", " 0" + num(w + 1));
    jump("xjp", zero_label_);
  }
  static const char* kNames[] = {"sin", "cos", "exp", "log", "sqt", "atn"};
  for (auto& [which, label] : wrappers_) {
    code_.place(label);
    op("lodr", " 0 20");
    op("ctp", std::string("         ") + kNames[which]);
    op("retr", " 0");
  }
}

// For the value ranges: every element of the array variable `a` may be stored into.
void Parser::note_element_stores(Operand a) {
  a.path = 1;
  while (a.type->kind == Kind::kArray) a.type = a.type->base;
  note_store(a, nullptr);
}

// Pushes the address of a[i], with i checked against a's bounds (pack and unpack).
void Parser::push_element_address(Operand& a, Operand& i) {
  const Type* t = a.type;
  long long stride = t->size / std::max(1LL, t->hi - t->lo + 1);
  push_address(a);
  load(i);
  op("chki", num(t->lo) + num(t->hi));
  note_check(a.first >= 0 ? toks_[static_cast<size_t>(a.first)].at : Position{}, "index", t->index,
             t->lo, t->hi, source_text(a.first, a.last));
  if (t->lo) op(t->lo > 0 ? "deci" : "inci", num(std::llabs(t->lo)));
  op("ixa", num(stride), -1);
}

}  // namespace zuvu::pc::detail
