// Calls of the program's routines and of the standard procedures and functions.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// ===================================================================== calls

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

// ===================================================================== standard routines

void Parser::push_file(const FileRef& f) {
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

// Reads a file argument if the next argument is one; `consumed` tells whether it was.
bool Parser::file_arg(FileRef& f, bool& consumed) {
  consumed = false;
  if (!is(Tok::kIdent)) return true;
  Symbol* s = lookup(tok().lower);
  if (is_with_field(tok().lower)) return true;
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

void Parser::csp(const char* name) {
  op("csp", std::string("         ") + name);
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
          csp("wln");
        }
        return;
      }
    }
    do {
      (void)first;
      Position at = tok().at;
      Expr* ee = parse_expression();
      Expr *we = nullptr, *de = nullptr;
      Kind ek = host(ee->type)->kind;
      if (accept(Tok::kColon)) {
        we = parse_expression();
        if (host(we->type)->kind != Kind::kInteger) error(at, "a field width must be an integer");
        if (accept(Tok::kColon)) {
          de = parse_expression();
          if (f.text && ee->type != t_error_ && ek != Kind::kInteger && ek != Kind::kReal) {
            error(at, "only a number is written with a precision, not " + type_name(ee->type));
          }
          if (host(de->type)->kind != Kind::kInteger) error(at, "a precision must be an integer");
        }
      }
      bool has_w = we != nullptr, has_d = de != nullptr;
      if (!f.text) {
        // write to a binary file: the value goes through the buffer variable
        if (!compatible(f.elem, ee->type)) error(at, "the value's type is not the file's");
        int t = temp(std::max(8, f.elem->size));
        op("lda", num(0) + num(t));
        Operand e = gen(ee);
        load(e);
        if (f.elem->kind == Kind::kArray || f.elem->kind == Kind::kRecord) {
          op("movi", num(f.elem->size));
        } else {
          op(std::string("sto") + type_letter(f.elem), "");
        }
        op("lda", num(0) + num(t));
        push_file(f);
        csp("wbf");
        continue;
      }
      // A number with a precision goes to the fixed-point routine: its mark comes first.
      int fixed = 0;
      if (has_d && (ek == Kind::kInteger || ek == Kind::kReal)) {
        fixed = fixed_real_routine();
        op("mst", " 0");
      }
      Operand e = gen(ee);
      if (e.type != t_error_) {
        // The value goes first: the widths' code must follow it.
        if (host(e.type)->kind == Kind::kBoolean) {
          load_cond_value(e);
        } else {
          load(e);
        }
      }
      Operand w, d;
      if (we) w = gen(we);
      if (de) d = gen(de);
      Kind k = host(e.type)->kind;
      if (has_w && w.k != Operand::kConst && host(e.type)->kind == Kind::kBoolean) {
        // Both arms of a boolean's write push the width: kept in a temporary.
        load(w);
        int t = temp(8);
        op("stri", num(0) + num(t / 2));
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
        csp("wri");
      } else if (k == Kind::kChar) {
        load(e);
        width(1);
        push_file(f);
        csp("wrc");
      } else if (k == Kind::kBoolean) {
        load_cond(e);
        int lf = code_.new_label(), done = code_.new_label();
        jump("fjp", lf);
        op("lca", "'true'");
        width(5);
        ldc_int(4);
        jump("ujp", done);
        code_.place(lf);
        op("lca", "'false'");
        width(5);
        ldc_int(5);
        code_.place(done);
        push_file(f);
        csp("wrs");
      } else if (k == Kind::kReal) {
        if (has_d) {
          load(w);
          load(d);
          push_file(f);
          code_.call(4, fixed, false);
        } else {
          load(e);
          width(1);
          ldc_int(15);
          push_file(f);
          csp("wrr");
        }
      } else if (is_string(e.type)) {
        long long n = string_length(e.type);
        load(e);
        width(n);
        ldc_int(n);
        push_file(f);
        csp("wrs");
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
    csp("wln");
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
          csp("rbf");
          continue;
        }
        Kind k = host(v.type)->kind;
        bool input = !f.var && f.key == kInputKey;
        if (input && looks_ && (k == Kind::kInteger || k == Kind::kReal)) {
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
        push_address(v);
        push_file(f);
        if (k == Kind::kInteger) {
          csp("rdi");
        } else if (k == Kind::kReal) {
          csp("rdr");
        } else if (k == Kind::kChar) {
          csp("rdc");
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
    csp("rln");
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
        csp("get");
      }
      if (s == sPut) {
        push_file(f);
        csp("put");
      }
      if (s == sFlush) {
        push_file(f);
        csp("fls");
      }
      if (s == sPage) {
        push_file(f);
        csp("pge");
        // page leaves the file on the stack; a jump to the next record drops it
        int l = code_.new_label();
        jump("fjp", l);
        code_.place(l);
      }
      if (s == sReset) {
        if (!f.var) return;  // Input is always ready for reading
        push_file(f);
        csp("rew");
        push_file(f);
        csp("get");
      }
      if (s == sRewrite) {
        if (!f.var) return;  // Output is always ready for writing
        // The file's own external file, emptied: through a VAR parameter, the actual's.
        push_file(f);
        csp("trn");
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
          op("lda", num(level_diff(p.place.level)) + " 0");
          op("inca", num(p.place.offset / 8));
        }
        csp(s == sMark ? "sav" : "rst");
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
        csp("new");
      } else {
        load(p);
        ldc_int((size + 7) / 8);
        csp("dsp");
      }
      return;
    }
    case sPack:
    case sUnpack: {
      expect(Tok::kLParen);
      Position pat = tok().at;
      // What an argument left on the stack waits in a temporary, so that the move's two
      // addresses can be pushed in the order it takes them: an address not yet complete, or an
      // index that is not a constant or a variable.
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
        Operand i = expression();
        expect(Tok::kComma);
        Operand zz = expression();
        expect(Tok::kRParen);
        if (zz.type->kind != Kind::kArray || zz.k != Operand::kPlace) {
          error(pat, "pack needs a packed array variable");
          return;
        }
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
        note_element_stores(arr);
        park_index(i);
        int ta = park_address(arr);
        int tz = park_address(zz);
        unpark_address(arr, ta);
        push_element_address(arr, i, zz.type->hi - zz.type->lo + 1);
        unpark_address(zz, tz);
        op("movi", num(zz.type->size));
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
      if (n.sv.size() > kStringPiece) {
        error(at, "a file's new name has at most " + std::to_string(kStringPiece) + " characters");
        return;
      }
      op("lca", "'" + n.sv + "'");
      push_file(f);
      csp("rnm");
      return;
    }
    case sHalt:
      if (accept(Tok::kLParen)) {
        Operand c = expression();
        expect(Tok::kRParen);
        load(c);
        op("hlti", "");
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
        csp("agv");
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
        csp("nam");
      }
      op("stra", num(0) + num(ta));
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
void Parser::push_element_address(Operand& a, Operand& i, long long count) {
  const Type* t = a.type;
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
