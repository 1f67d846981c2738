// The code of statements, from their trees (stmt_tree.h), emitted in order: the only place,
// with the expressions' generator, that names the instructions of statements, standard
// procedures and routine entries.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// ===================================================================== standard procedures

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

void Parser::csp(const char* name) {
  op("csp", std::string("         ") + name);
}

void Parser::gen_write(const Stmt& st, bool line) {
  const FileRef& f = st.file;
  for (const WriteArg& a : st.writes) {
    Expr* ee = a.value;
    Expr *we = a.width, *de = a.precision;
    Kind ek = host(ee->type)->kind;
    bool has_w = we != nullptr, has_d = de != nullptr;
    if (!f.text) {
      // write to a binary file: the value goes through the buffer variable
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
    }
  }
  if (line) {
    push_file(f);
    csp("wln");
  }
}

void Parser::gen_read(const Stmt& st, bool line) {
  const FileRef& f = st.file;
  bool input = !f.var && f.key == kInputKey;
  for (const ReadArg& a : st.reads) {
    Operand v = gen(a.target);
    note_store(v, nullptr);
    if (!f.text) {
      push_address(v);
      push_file(f);
      csp("rbf");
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
    push_address(v);
    push_file(f);
    if (k == Kind::kInteger) {
      csp("rdi");
    } else if (k == Kind::kReal) {
      csp("rdr");
    } else if (k == Kind::kChar) {
      csp("rdc");
      if (input && looks_) forget_look();
    }
  }
  if (line) {
    push_file(f);
    csp("rln");
    if (input && looks_) forget_look();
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

void Parser::gen_std_statement(const Stmt& st) {
  if (!st.ok) return;
  const FileRef& f = st.file;
  switch (st.std) {
    case sWrite:
    case sWriteln: gen_write(st, st.std == sWriteln); return;
    case sRead:
    case sReadln: gen_read(st, st.std == sReadln); return;
    case sGet:
      // ISO's get moves past input^: the machine's Input has to take that character first.
      if (!f.var && f.key == kInputKey) look_at_input();
      push_file(f);
      csp("get");
      return;
    case sPut:
      push_file(f);
      csp("put");
      return;
    case sFlush:
      push_file(f);
      csp("fls");
      return;
    case sPage: {
      push_file(f);
      csp("pge");
      // page leaves the file on the stack; a jump to the next record drops it
      int l = code_.new_label();
      jump("fjp", l);
      code_.place(l);
      return;
    }
    case sReset:
      if (!f.var) return;  // Input is always ready for reading
      push_file(f);
      csp("rew");
      push_file(f);
      csp("get");
      return;
    case sRewrite:
      if (!f.var) return;  // Output is always ready for writing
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
      Operand p = gen(st.args[0]);
      push_address(p);
      ldc_int(st.size);
      csp("new");
      return;
    }
    case sDispose: {
      Operand p = gen(st.args[0]);
      load(p);
      ldc_int((st.size + 7) / 8);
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
