// Calls of the standard procedures, read into statement nodes: every argument's tree is built
// and checked here; stmt_gen.cpp generates their code.
#include <algorithm>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// Hands out one label per distinct `cells`: the first request creates it and records it in
// `trampolines_`, and later requests with the same count get the same label. Only the label is
// made here, so the map also records which counts were asked for.
int Parser::trampoline(int cells) {
  auto it = trampolines_.find(cells);
  if (it != trampolines_.end()) return it->second;
  int l = code_.new_label();
  trampolines_[cells] = l;
  return l;
}

// Works as `trampoline` does, but with its own map, so a `which` and a `cells` of equal value
// never share a label.
int Parser::std_wrapper(int which) {
  auto it = wrappers_.find(which);
  if (it != wrappers_.end()) return it->second;
  int l = code_.new_label();
  wrappers_[which] = l;
  return l;
}

// The returned pointer refers to an element inside `stmts_`, and callers keep filling the node
// while others are added, so that container must not move its elements when it grows.
Stmt* Parser::stmt(Stmt::K k, Position at) {
  stmts_.emplace_back();
  Stmt* s = &stmts_.back();
  s->k = k;
  s->at = at;
  return s;
}

namespace {

// Whether a designator that starts with a variable of type t may be a file: t is a file, or a
// structure or pointer through which one is reached.
bool reaches_file(const Type* t, int depth = 0) {
  // A type can contain itself through a pointer, as a list node does with its link to the next
  // node, so the walk needs a limit. Depths 0 to 8 are examined; a file nested deeper than that
  // counts as not reached.
  if (depth > 8) return false;
  // A pointer type may have no base type, so it is tested before the recursion; arrays are
  // followed without such a test.
  if (t->kind == Kind::kPointer) return t->base && reaches_file(t->base, depth + 1);
  if (t->kind == Kind::kArray) return reaches_file(t->base, depth + 1);
  if (t->kind == Kind::kRecord) {
    for (const Field& f : t->fields)
      if (reaches_file(f.type, depth + 1)) return true;
    return false;
  }
  return t->kind == Kind::kText || t->kind == Kind::kFile;
}

}  // namespace

// Reads a file argument if the next argument is one; `consumed` tells whether it was. A file
// in an array, a record or the heap is read as a designator: one that is no file is left in
// `value` (when given) as the first argument that follows.
bool Parser::file_arg(FileRef& f, bool& consumed, Expr** value) {
  // Callers go by `consumed` and `*value`, since every path returns true. There are three
  // outcomes: a file was taken; nothing was parsed and `*value` is untouched; or an argument was
  // parsed that is no file and now lies in `*value`. In the last case its tokens are gone, so the
  // caller must use that tree instead of parsing again.
  consumed = false;
  if (!is(Tok::kIdent)) return true;
  Symbol* s = lookup(tok().lower);
  Expr* field = nullptr;
  // A field opened by a with statement hides a variable of the same name, so it is tried first and
  // the symbol in `s` matters only when there is no such field.
  if (is_with_field(tok().lower)) {
    field = with_field(tok().lower, tok().at);
    if (!field || !reaches_file(field->type)) return true;
  } else if (!s || s->kind != SymKind::kVar) {
    return true;
  }
  Type* t = field ? field->type : s->var->type;
  if (field || t->kind == Kind::kArray || t->kind == Kind::kRecord || t->kind == Kind::kPointer) {
    // Whether a designator ends at a file is known only after parsing it whole: with an array `fs`
    // of text files, `fs[2]` is a file but `fs[2]^` is a character. Without `value` there would be
    // nowhere to leave the second kind, so nothing is parsed then.
    if (!value || !reaches_file(t)) return true;
    Expr* e = parse_expression();
    Type* et = e->type;
    if (!e->designator || (et->kind != Kind::kText && et->kind != Kind::kFile)) {
      *value = e;
      return true;
    }
    consumed = true;
    // Neither a variable nor a standard key identifies this file; the tree in `component` does.
    f = FileRef{nullptr, -1, et->kind == Kind::kText, et->kind == Kind::kText ? t_char_ : et->base};
    f.component = e;
    return true;
  }
  if (t->kind != Kind::kText && t->kind != Kind::kFile) return true;
  // A file variable followed by '^' or '[' is a buffer access, not the file argument.
  if (ahead().kind == Tok::kCaret) return true;
  next();
  s->var->used = true;
  consumed = true;
  f.var = s->var;
  f.text = t->kind == Kind::kText;
  f.elem = t->kind == Kind::kText ? t_char_ : t->base;
  // The program's own input and output lose their variable and get the fixed keys 40 and 42. These
  // are the same references that `read_args` and `write_args` start from, so `write(output, x)`
  // and `write(x)` produce equal file references.
  if (s->var->program_file && s->var->lower == "input") f = FileRef{nullptr, 40, true, t_char_};
  if (s->var->program_file && s->var->lower == "output") f = FileRef{nullptr, 42, true, t_char_};
  return true;
}

void Parser::write_args(Stmt* st, bool line) {
  FileRef& f = st->file;
  f = FileRef{nullptr, 42, true, t_char_};
  if (accept(Tok::kLParen)) {
    bool consumed;
    Position at = tok().at;
    Expr* first = nullptr;
    file_arg(f, consumed, &first);
    // A file with no comma after it is the whole list, as in `writeln(f)`, and `writes` stays
    // empty.
    if (consumed && !accept(Tok::kComma)) {
      expect(Tok::kRParen);
      return;
    }
    do {
      // If `file_arg` already parsed this argument, the current token is past it, so the position
      // saved before that call is kept for messages.
      if (!first) at = tok().at;
      WriteArg a;
      a.value = first ? first : parse_expression();
      first = nullptr;
      Type* type = a.value->type;
      Kind ek = host(type)->kind;
      // A width or precision is at least 1; one computed at run time is checked there.
      auto at_least_one = [&](Expr* x, Position xat, const char* what) {
        if (x->is_const() && host(x->type)->kind == Kind::kInteger && x->value.iv < 1) {
          error(xat, std::string(what) + " must be at least 1, not " + std::to_string(x->value.iv));
        }
      };
      if (accept(Tok::kColon)) {
        Position wat = tok().at;
        a.width = parse_expression();
        if (host(a.width->type)->kind != Kind::kInteger) {
          error(at, "a field width must be an integer");
        }
        at_least_one(a.width, wat, "a field width");
        if (accept(Tok::kColon)) {
          Position pat = tok().at;
          a.precision = parse_expression();
          if (f.text && type != t_error_ && ek == Kind::kInteger) {
            error(at, "only a real is written with a precision, not integer");
          } else if (f.text && type != t_error_ && ek != Kind::kReal) {
            error(at, "only a number is written with a precision, not " + type_name(type));
          }
          if (host(a.precision->type)->kind != Kind::kInteger) {
            error(at, "a precision must be an integer");
          }
          at_least_one(a.precision, pat, "a precision");
        }
      }
      // The argument is stored before its type is checked, so one that draws an error below still
      // has its entry. Each `continue` below goes to the loop's condition, which takes the comma
      // before the next argument.
      st->writes.push_back(a);
      if (!f.text) {
        // write to a binary file: the value goes through the buffer variable
        if (!compatible(f.elem, type)) error(at, "the value's type is not the file's");
        continue;
      }
      if (type == t_error_ || ek == Kind::kInteger || ek == Kind::kChar || ek == Kind::kBoolean ||
          ek == Kind::kReal || is_string(type))
        continue;
      error(at, "cannot write " + type_name(type));
    } while (accept(Tok::kComma));
    expect(Tok::kRParen);
  }
  if (line && !f.text) error(tok().at, "writeln needs a text file");
}

void Parser::read_args(Stmt* st, bool line) {
  FileRef& f = st->file;
  f = FileRef{nullptr, 40, true, t_char_};
  if (accept(Tok::kLParen)) {
    bool consumed;
    Position at = tok().at;
    Expr* first = nullptr;
    file_arg(f, consumed, &first);
    // With no file consumed, the first argument is a variable to read and no comma precedes it.
    // After a file, a comma must follow for there to be any variables: `readln(f)` goes straight
    // to the closing parenthesis.
    if (!consumed || accept(Tok::kComma)) {
      do {
        if (!first) at = tok().at;
        Expr* x = first ? first : parse_expression();
        first = nullptr;
        if (!x->variable || !x->designator) {
          if (x->type != t_error_) error(at, "read needs a variable");
          continue;
        }
        // Reading assigns to the variable, so it is treated as an assignment. The error below
        // covers only a control variable that belongs to the block being compiled; `note_threat`
        // is called whichever block owns it.
        note_threat(x->root, at);
        if (x->root && x->root->for_control && x->root->owner == cur_) {
          error(at, "the control variable of a running for loop cannot be read into");
        }
        Kind k = host(x->type)->kind;
        // From a binary file into a variable the component can be assigned to: of the file's
        // type, a subrange of it (checked when read), or a real for an integer.
        bool widened = host(x->type)->kind == Kind::kReal && host(f.elem)->kind == Kind::kInteger;
        if (!f.text && !widened && !compatible(x->type, f.elem)) {
          error(at, "the variable's type is not the file's");
        }
        st->reads.push_back(ReadArg{x, k == Kind::kInteger || k == Kind::kReal});
        if (f.text && k != Kind::kInteger && k != Kind::kReal && k != Kind::kChar) {
          error(at, "cannot read " + type_name(x->type));
        }
      } while (accept(Tok::kComma));
    }
    expect(Tok::kRParen);
  }
  if (line && !f.text) error(tok().at, "readln needs a text file");
}

// On success the closing parenthesis is still unread, and the caller must take it. On failure the
// argument list has been skipped, parenthesis included. When the file is optional and no list
// follows, the result is true with key 40 left in `f`.
bool Parser::one_file_arg(FileRef& f, Position at, bool required) {
  f = FileRef{nullptr, 40, true, t_char_};
  if (!accept(Tok::kLParen)) {
    if (required) error(at, "a file argument is needed here");
    return !required;
  }
  bool consumed;
  Position fat = tok().at;
  Expr* other = nullptr;
  file_arg(f, consumed, &other);
  if (!consumed) {
    error(other ? fat : tok().at, "a file variable is needed here");
    skip_to({Tok::kRParen, Tok::kSemi});
    accept(Tok::kRParen);
    return false;
  }
  return true;
}

namespace {

// Whether designator `e` lies directly in a frame, no address computed when it runs: an entire
// variable (not a var parameter) with fields and constant indexes; `offset` is its byte.
bool direct_place(const Expr* e, int& offset) {
  // Walks from the last selector back to the variable, summing byte offsets. For `r.a[3]` with `a`
  // at offset 16, bounds 1..4 and size 32, the stride is 32 / 4 = 8, the index adds (3 - 1) * 8 =
  // 16, and `add` becomes 32. `offset` is set only when the result is true.
  int add = 0;
  for (; e->k == Expr::kField || e->k == Expr::kIndex; e = e->a) {
    if (e->k == Expr::kField) {
      add += e->field->offset;
      continue;
    }
    if (!e->b || !e->b->is_const()) return false;
    const Type* a = e->a->type;
    // The lower limit of 1 keeps the division defined when the bounds give no components.
    long long stride = a->size / std::max(1LL, a->hi - a->lo + 1);
    add += static_cast<int>((e->b->value.iv - a->lo) * stride);
  }
  // A pointer dereference also ends the walk without reaching a variable and is refused here,
  // because its address is known only at run time.
  if (e->k != Expr::kVar || e->var->mode == Mode::kRef) return false;
  offset = e->var->offset + add;
  return true;
}

}  // namespace

// A node comes back even after an error, and the branches that skip tokens do so to let parsing
// continue. Some branches clear `ok` on failure; pack, unpack, rename, argv and filename clear it
// first and set it only once their checks are passed.
Stmt* Parser::std_statement(Std s, Position at) {
  Stmt* st = stmt(Stmt::kStd, at);
  st->std = s;
  FileRef& f = st->file;
  switch (s) {
    case sWrite:
    case sWriteln: write_args(st, s == sWriteln); return st;
    case sRead:
    case sReadln: read_args(st, s == sReadln); return st;
    case sGet:
    case sPut:
    case sReset:
    case sRewrite:
    case sPage:
    case sFlush: {
      if (!one_file_arg(f, at, s != sPage)) {
        st->ok = false;
        return st;
      }
      bool more = accept(Tok::kComma);
      if (more) {
        error(tok().at, "too many arguments");
        skip_to({Tok::kRParen});
      }
      // `one_file_arg` starts from the input key 40, but a bare `page` writes, so its key becomes
      // 42.
      if (s == sPage && !is(Tok::kRParen) && f.key == 40 && !f.var) {
        f.key = 42;
      }
      if (is(Tok::kRParen)) next();
      if (s == sPage && !f.var && f.key == 40) f.key = 42;
      return st;
    }
    case sNew:
    case sDispose:
    case sMark:
    case sRelease: {
      expect(Tok::kLParen);
      Position pat = tok().at;
      Expr* p = parse_expression();
      st->args.push_back(p);
      // dispose takes the pointer's value: any expression will do.
      bool value = s == sDispose;
      if (host(p->type)->kind != Kind::kPointer || (!value && !(p->variable && p->designator))) {
        if (p->type != t_error_) {
          error(pat, value ? "a pointer is needed here" : "a pointer variable is needed here");
        }
        skip_to({Tok::kRParen});
        accept(Tok::kRParen);
        st->ok = false;
        return st;
      }
      Type* target = host(p->type)->base;
      st->size = target->size;
      if (s == sMark || s == sRelease) {
        int offset = 0;
        // The place must be fixed at compile time and start on a multiple of 8 bytes: offset 24
        // passes, 28 does not.
        if (!direct_place(p, offset) || offset % 8 != 0) {
          error(pat, "mark and release need an entire pointer variable");
          st->ok = false;
        }
        expect(Tok::kRParen);
        return st;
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
              // `parent` changes in the middle of this scan, so arms nested in the chosen one may
              // match later in the same pass. `found` stops them from using up the same tag: if
              // outer arm 1 holds an inner arm 1, `new(p, 1)` selects only the outer one.
              if (lab == c.iv && !found) {
                st->size = std::max(v.size, 1);
                parent = v.id;
                found = true;
              }
            }
          }
        }
        if (!found) error(cat, "no variant of the record has this tag value");
      }
      // This is the id of the innermost arm chosen, or 0 when no tag selected one.
      st->variant = parent;
      expect(Tok::kRParen);
      return st;
    }
    case sPack:
    case sUnpack: {
      // pack(a, i, z): z := a[i .. i + length(z) - 1]; unpack(z, a, i): a[i ..] := z.
      expect(Tok::kLParen);
      const std::string name = s == sPack ? "pack" : "unpack";
      Position at_of[3];
      Expr* x[3];
      for (int k = 0; k < 3; ++k) {
        if (k > 0) expect(Tok::kComma);
        at_of[k] = tok().at;
        x[k] = parse_expression();
      }
      expect(Tok::kRParen);
      // Maps the roles to source positions: the unpacked array, index and packed array are
      // arguments 0, 1, 2 of pack but 1, 2, 0 of unpack. `args` keeps the source order, so whoever
      // reads it must apply the same mapping.
      const int ia = s == sPack ? 0 : 1, ii = s == sPack ? 1 : 2, iz = s == sPack ? 2 : 0;
      Expr *arr = x[ia], *i = x[ii], *zz = x[iz];
      st->args = {x[0], x[1], x[2]};
      st->ok = false;
      auto array_variable = [](const Expr* e) {
        return e->type->kind == Kind::kArray && e->designator;
      };
      // The order of this chain matters: the array tests come first because later ones read the
      // arrays' base, index and bounds. Only the first failing test is reported.
      if (s == sPack && !array_variable(arr)) {
        error(at_of[0], "pack needs an array variable");
      } else if (s == sPack && !array_variable(zz)) {
        error(at_of[0], "pack needs a packed array variable");
      } else if (s == sUnpack && (!array_variable(zz) || !array_variable(arr))) {
        error(at_of[0], "unpack needs two array variables");
      } else if (arr->type->packed) {
        error(at_of[ia], name + " needs an unpacked array variable here");
      } else if (!zz->type->packed) {
        // Component types are compared by identity, so being merely compatible is not enough.
        error(at_of[iz], name + " needs a packed array variable here");
      } else if (arr->type->base != zz->type->base) {
        error(at_of[iz], "the arrays of " + name + " must have components of the same type");
      } else if (i->type != t_error_ && !compatible(arr->type->index, i->type)) {
        error(at_of[ii], "the index's type does not match the array's index type");
      } else if (zz->type->conformant) {
        error(at_of[iz], name + " takes no conformant array as its packed array");
      } else if (i->is_const() && !arr->type->conformant &&
                 (i->value.iv < arr->type->lo || i->value.iv > arr->type->hi)) {
        error(at_of[ii], "the index " + ordinal_text(arr->type->index, i->value.iv) +
                             " is outside the array's bounds " +
                             ordinal_text(arr->type->index, arr->type->lo) + ".." +
                             ordinal_text(arr->type->index, arr->type->hi));
      } else {
        st->ok = true;
      }
      return st;
    }
    case sRename: {
      st->ok = false;
      if (!accept(Tok::kLParen)) {
        error(at, "rename needs a file and a name");
        return st;
      }
      bool consumed;
      Expr* other = nullptr;
      file_arg(f, consumed, &other);
      if (!consumed || f.standard()) {
        error(at, "rename needs a file variable");
        skip_to({Tok::kRParen});
        accept(Tok::kRParen);
        return st;
      }
      expect(Tok::kComma);
      Expr* n = parse_expression();
      expect(Tok::kRParen);
      if (!n->is_const() ||
          !(n->type->kind == Kind::kString || host(n->type)->kind == Kind::kChar)) {
        error(at, "rename needs a string constant as the new name");
        return st;
      }
      const Operand& v = n->value;
      // A one-character constant such as 'x' has its value in `iv` as a character rather than in
      // `sv`, so it is turned into a string of length 1.
      st->text = host(v.type)->kind == Kind::kChar ? std::string(1, static_cast<char>(v.iv)) : v.sv;
      if (st->text.size() > kStringPiece) {
        error(at, "a file's new name has at most " + std::to_string(kStringPiece) + " characters");
        return st;
      }
      st->ok = true;
      return st;
    }
    case sHalt:
      if (accept(Tok::kLParen)) {
        st->args.push_back(parse_expression());
        expect(Tok::kRParen);
      }
      return st;
    case sArgv:
    case sFilename: {
      st->ok = false;
      expect(Tok::kLParen);
      if (s == sArgv) {
        Position iat = tok().at;
        Expr* i = parse_expression();
        st->args.push_back(i);
        if (host(i->type)->kind != Kind::kInteger) error(iat, "argv needs an argument number");
      } else {
        bool consumed;
        Expr* other = nullptr;
        file_arg(f, consumed, &other);
        if (!consumed || f.standard()) {
          error(at, "filename needs a file variable");
          skip_to({Tok::kRParen});
          accept(Tok::kRParen);
          return st;
        }
      }
      expect(Tok::kComma);
      Position sat = tok().at;
      Expr* d = parse_expression();
      expect(Tok::kRParen);
      if (!is_string(d->type) || !d->designator || !d->variable) {
        error(sat, "a string variable (packed array [1..n] of char) is needed here");
        return st;
      }
      // The string variable is the last entry of `args` for both: argv has the number before it,
      // while filename keeps its file in `st->file` and has this entry alone.
      st->args.push_back(d);
      st->ok = true;
      return st;
    }
    default:
      error(at, "a function's result must be used");
      skip_to({Tok::kSemi, Tok::kEnd_});
      st->ok = false;
      return st;
  }
}

}  // namespace zuvu::pc::detail
