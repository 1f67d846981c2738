// Declarations: the program heading, blocks, constants, types, variables and routines.
#include <algorithm>
#include <cmath>
#include <set>

#include "compiler/parser_state.h"
#include "compiler/result_paths.h"

namespace zuvu::pc::detail {

namespace {

struct StdName {
  const char* name;
  Std id;
};
// Spelled in lower case because scopes are searched by a token's lower-cased text.
constexpr StdName kStandard[] = {
    {"write", sWrite},   {"writeln", sWriteln}, {"read", sRead},         {"readln", sReadln},
    {"get", sGet},       {"put", sPut},         {"reset", sReset},       {"rewrite", sRewrite},
    {"page", sPage},     {"new", sNew},         {"dispose", sDispose},   {"pack", sPack},
    {"unpack", sUnpack}, {"mark", sMark},       {"release", sRelease},   {"argv", sArgv},
    {"rename", sRename}, {"flush", sFlush},     {"filename", sFilename}, {"halt", sHalt},
    {"abs", fAbs},       {"sqr", fSqr},         {"sin", fSin},           {"cos", fCos},
    {"exp", fExp},       {"ln", fLn},           {"sqrt", fSqrt},         {"arctan", fArctan},
    {"odd", fOdd},       {"ord", fOrd},         {"chr", fChr},           {"succ", fSucc},
    {"pred", fPred},     {"trunc", fTrunc},     {"round", fRound},       {"eof", fEof},
    {"eoln", fEoln},     {"argc", fArgc},       {"system", fSystem},     {"ferror", fFerror},
};

}  // namespace

// ===================================================================== scopes and helpers

Symbol* Parser::find(const std::string& lower) {
  // Searches from the innermost scope outwards and leaves no trace. Checks made by the parser
  // itself, such as those for pointer targets and program parameters, go through here so that they
  // do not count as uses; lookup() is the variant that records one.
  for (Scope* s = scope_; s; s = s->outer) {
    auto it = s->names.find(lower);
    if (it != s->names.end()) return &it->second;
  }
  return nullptr;
}

Symbol* Parser::lookup(const std::string& lower) {
  for (Scope* s = scope_; s; s = s->outer) {
    auto it = s->names.find(lower);
    if (it != s->names.end()) return &it->second;
    if (mark_uses_) s->outer_uses.try_emplace(lower, tok().at.line);
  }
  return nullptr;
}

Symbol* Parser::declare(const Token& t, SymKind k) {
  auto [it, fresh] = scope_->names.try_emplace(t.lower);
  if (!fresh) {
    error(t.at, "'" + t.text + "' is already declared in this block");
    // A second declaration replaces the first: the symbol is cleared so that no type, value or
    // variable of the old one survives under the new kind. The caller fills in the rest after
    // declare() returns.
    it->second = Symbol{};
  } else if (auto use = scope_->outer_uses.find(t.lower); use != scope_->outer_uses.end()) {
    error(t.at, "'" + t.text + "' is used in this block on line " + std::to_string(use->second) +
                    " before this definition");
  }
  it->second.kind = k;
  it->second.at = t.at;
  return &it->second;
}

int Parser::temp(int bytes) {
  // Hands out scratch space above the variables in whole 8-byte cells: with temp_top_ at 0, a
  // request for 10 bytes returns frame_top_ and moves temp_top_ to 16. frame_top_ must be settled
  // by then, or variables and temporaries would overlap. temp_max_ keeps the highest point
  // reached.
  int at = frame_top_ + temp_top_;
  temp_top_ += (bytes + 7) / 8 * 8;
  temp_max_ = std::max(temp_max_, temp_top_);
  return at;
}

// ===================================================================== program and blocks

void Parser::predeclare() {
  // The predeclared names get a scope of their own, outside the one run() opens for the program,
  // so a program may declare its own `integer` or `write` without a duplicate error.
  push_scope();
  t_int_ = st_.make(Kind::kInteger, 2, 2);
  t_real_ = st_.make(Kind::kReal, 8, 2);
  t_bool_ = st_.make(Kind::kBoolean, 1, 1);
  t_bool_->names = {"false", "true"};
  t_char_ = st_.make(Kind::kChar, 1, 1);
  t_text_ = st_.make(Kind::kText, 1, 1);
  t_nil_ = st_.make(Kind::kNil, 4, 2);
  t_empty_ = st_.make(Kind::kEmptySet, 8, 2);
  // Stands for a type that could not be determined. It has a real size and alignment, so layout
  // arithmetic still works after an error, and many checks skip it to avoid reporting one mistake
  // twice. No name leads to it.
  t_error_ = st_.make(Kind::kError, 2, 2);
  auto type = [&](const char* n, Type* t) {
    Symbol& s = scope_->names[n];
    s.kind = SymKind::kType;
    s.type = t;
  };
  type("integer", t_int_);
  type("real", t_real_);
  type("boolean", t_bool_);
  type("char", t_char_);
  type("text", t_text_);
  auto cnst = [&](const char* n, Type* t, long long v) {
    Symbol& s = scope_->names[n];
    s.kind = SymKind::kConst;
    s.type = t;
    s.ival = v;
  };
  cnst("maxint", t_int_, 32767);
  cnst("false", t_bool_, 0);
  cnst("true", t_bool_, 1);
  for (const StdName& n : kStandard) {
    Symbol& s = scope_->names[n.name];
    s.kind = SymKind::kStandard;
    s.standard = n.id;
  }
}

void Parser::run() {
  predeclare();
  st_.routines.push_back(Routine{});
  // prog_.main, cur_ and symbols hold pointers to routines while later headings append more, so
  // st_.routines must keep its elements in place as it grows. The same goes for st_.vars.
  Routine* m = &st_.routines.back();
  prog_.main = m;
  m->id = 0;
  cur_ = m;
  // kEnd is the end of the source text; the word 'end' is kEnd_.
  if (tok().kind == Tok::kEnd) {
    error(tok().at, "the file is empty: expected 'program'");
    return;
  }
  expect(Tok::kProgram, "'program'");
  m->name = is(Tok::kIdent) ? tok().text : "program";
  m->lower = m->name;
  m->at = tok().at;
  expect(Tok::kIdent, "the program's name");
  push_scope();
  frame_top_ = kFirstGlobalByte;
  std::vector<Token> heading_files;
  if (accept(Tok::kLParen)) {
    do {
      if (is(Tok::kIdent)) {
        const Token& t = tok();
        if (t.lower == "input" || t.lower == "output") {
          Symbol* s = declare(t, SymKind::kVar);
          st_.vars.push_back(Var{});
          Var* v = &st_.vars.back();
          v->name = t.text;
          v->lower = t.lower;
          v->type = t_text_;
          // The two standard files have fixed places, 2 bytes apart, instead of a slot from
          // alloc_var. They are declared by the heading itself, whereas the other parameters wait
          // in heading_files until the block has read its var part.
          v->offset = t.lower == "input" ? 40 : 42;
          v->owner = m;
          v->program_file = true;
          v->used = true;
          s->var = v;
          s->type = t_text_;
          m->vars.push_back(v);
        } else {
          heading_files.push_back(t);
        }
      }
      expect(Tok::kIdent, "a program parameter");
    } while (accept(Tok::kComma));
    expect(Tok::kRParen);
  }
  expect(Tok::kSemi);
  heading_files_ = heading_files;
  prog_.main_label = code_.new_label();
  m->label = prog_.main_label;
  block(m);
  if (!accept(Tok::kDot)) {
    error(tok().at, "expected '.' after the program's last 'end', found " + describe(tok()));
  } else if (!is(Tok::kEnd)) {
    diags_.warning(tok().at, "text after the program's final '.' is ignored");
  }
}

void Parser::block(Routine* r) {
  // Reads one block and generates its code in a single pass: declarations, with nested routines
  // compiled on the way, then the body. The caller must already have set the scope, cur_ and
  // frame_top_ for r. Giving up at the depth limit comes before the label tables are touched, so
  // nothing needs restoring there.
  Depth d(*this);
  if (!d.ok) {
    skip_to({});
    return;
  }
  auto saved_labels = labels_;
  auto saved_placed = labels_placed_;
  // Puts the enclosing block's labels on the stack before this block starts with an empty table of
  // its own. The pop and the two restores at the end must match this on the way out.
  outer_labels_.push_back(labels_);
  labels_.clear();
  labels_placed_.clear();
  // The parts come in this order, each at most once; routines may follow one another.
  static const char* const kPart[] = {"label part", "const part", "type part", "var part",
                                      "procedures and functions"};
  int last_part = -1;
  for (;;) {
    int part = is(Tok::kLabel)                             ? 0
               : is(Tok::kConst)                           ? 1
               : is(Tok::kType)                            ? 2
               : is(Tok::kVar)                             ? 3
               : is(Tok::kProcedure) || is(Tok::kFunction) ? 4
                                                           : -1;
    // An error here does not stop the part from being read. last_part keeps its maximum, so for
    // type, const, type the const part is reported as misplaced (1 < 2) and the second type part
    // as a repeat (2 == 2). Routines are exempt from the repeat test.
    if (part >= 0 && part < last_part) {
      error(tok().at, std::string("the ") + kPart[part] + " must come before the " +
                          kPart[last_part] +
                          " (a block declares label, const, type, var, then procedures and "
                          "functions)");
    } else if (part >= 0 && part == last_part && part < 4) {
      error(tok().at, std::string("this block already has a ") + kPart[part]);
    }
    if (part >= 0) last_part = std::max(last_part, part);
    if (is(Tok::kLabel)) {
      label_part();
    } else if (is(Tok::kConst)) {
      const_part();
    } else if (is(Tok::kType)) {
      type_part();
    } else if (is(Tok::kVar)) {
      var_part(r);
    } else if (is(Tok::kProcedure) || is(Tok::kFunction)) {
      routine_decl();
    } else {
      break;
    }
  }
  if (r == prog_.main) {
    for (const Token& t : heading_files_) {
      // Runs after the declarations, because a program parameter other than input and output gets
      // its variable from the var part. The owner test turns away a name that was found but is not
      // the program's own variable.
      Symbol* s = find(t.lower);
      if (!s || s->kind != SymKind::kVar || s->var->owner != r ||
          (s->type->kind != Kind::kText && s->type->kind != Kind::kFile)) {
        error(t.at, "the program parameter '" + t.text + "' must be declared as a file variable");
      } else {
        s->var->program_file = true;
      }
    }
  }
  for (Routine* x : forwards_) {
    // forwards_ also holds routines of other blocks; the parent test picks those declared directly
    // in this one. By this point a later heading with a body would have set `defined`.
    if (x->parent == r && !x->defined) {
      error(x->at, "'" + x->name + "' is declared forward but its body is missing");
      x->defined = true;
    }
  }
  // Body: its entry, then its statements read into their tree and generated, then its exit.
  temp_top_ = temp_max_ = 0;
  last_rem_line_ = -1;
  RoutineCode code = gen_entry(r);
  r->body = -1;
  if (!is(Tok::kBegin)) {
    error(tok().at, "expected 'begin', found " + describe(tok()));
    skip_to({Tok::kBegin, Tok::kDot});
  }
  r->begin_line = tok().at.line;
  expect(Tok::kBegin);
  // Remembers how many tree nodes exist before the body, so that its own can be dropped once their
  // code is generated.
  size_t nodes = exprs_.size(), stmt_nodes = stmts_.size();
  std::vector<Stmt*> body;
  statements_until(body, Tok::kEnd_);
  expect(Tok::kEnd_, "'end'");
  // A goto from a nested routine may only reach a statement of the body's own sequence.
  for (const auto& far : r->far_labels) {
    // far_labels is complete here, since nested routines were read before this body. It is keyed
    // by code label, while the entry found gives the number and position written in the source. A
    // label that was not set is passed over.
    auto set = labels_set_at_.find(far.first);
    if (set == labels_set_at_.end()) continue;
    bool outermost =
        std::any_of(body.begin(), body.end(), [&](const Stmt* s) { return s->label == far.first; });
    if (!outermost) {
      error(set->second.second,
            "label " + std::to_string(set->second.first) +
                " is the target of a goto out of a procedure or function and must prefix one of "
                "its block's outermost statements");
    }
  }
  gen_statements(body);
  // The pointers in `body` refer to these nodes and must not be followed after the resize. The
  // path analysis further down does follow them, but it runs only when collect_ is set, which is
  // when the nodes are kept.
  if (!collect_) {
    exprs_.resize(nodes);  // the analysis reads the first walk's trees
    stmts_.resize(stmt_nodes);
  }
  // Still -1 if generating the statements set no address; the routine's entry then serves as the
  // start of its body.
  if (r->body < 0) r->body = r->entry;
  for (auto& [n, placed] : labels_placed_) {
    if (!placed) error(r->at, "label " + std::to_string(n) + " is declared but never set");
  }
  if (r->function && !r->result_assigned) {
    error(r->at, "the function '" + r->name + "' never assigns its result");
  }
  // The finding comes too late for this walk: a result flag must have its slot before the locals
  // are laid out, and that happens before the body is read. It is therefore recorded under the
  // function's key, and routine_decl acts on it in a later walk.
  if (collect_ && r->function && !assigns_result_on_every_path(body, r))
    results_[result_flag_key(r)].full = true;
  int extent = gen_exit(r, code);
  // The limit of 1,200 cells leaves 80 of the store's 1,280 free. The program's own block is
  // exempt here; var_part applies the same limit to its variables.
  if (r != prog_.main && r->frame + extent > 1200) {
    error(r->at, "'" + r->name + "' needs " + with_commas(r->frame + extent) +
                     " cells for one activation; the machine's store holds 1,280 for the stack "
                     "and the heap");
  }
  // Appended when a block is finished, so nested routines come before the one that contains them
  // and the program's block comes last.
  prog_.routines.push_back(r);
  outer_labels_.pop_back();
  labels_ = saved_labels;
  labels_placed_ = saved_placed;
}

void Parser::label_part() {
  next();
  do {
    if (is(Tok::kInteger)) {
      if (tok().int_value > 9999) error(tok().at, "a label is a number from 0 to 9999");
      // Labels are compared by value, so 7 and 07 are the same label. Each number maps to a code
      // label made now, which lets a goto refer to it before the statement is reached; the flag
      // set to false here is what block() tests for labels that were never set.
      if (labels_.count(tok().int_value)) {
        error(tok().at, "label " + std::to_string(tok().int_value) + " is already declared");
      }
      labels_[tok().int_value] = code_.new_label();
      labels_placed_[tok().int_value] = false;
    }
    expect(Tok::kInteger, "a label number");
  } while (accept(Tok::kComma));
  expect(Tok::kSemi);
}

bool Parser::constant(Operand& o) {
  Position at = tok().at;
  // Parses a full expression and accepts it if it folded to a constant. Otherwise `o` becomes the
  // integer 0 and the result is false; const_part and simple_type ignore the result and carry on
  // with that 0. An expression of the error type adds no second message.
  Expr* e = parse_expression();
  if (!e->is_const()) {
    if (e->type != t_error_) error(at, "a constant is needed here");
    o = make_int(0);
    return false;
  }
  o = e->value;
  return true;
}

void Parser::const_part() {
  next();
  while (is(Tok::kIdent)) {
    Token name = tok();
    next();
    expect(Tok::kEq);
    Operand o;
    constant(o);
    // The name is declared after its value is read, so it is not yet visible in its own
    // definition. It is declared even when the value was faulty, so later uses do not bring 'not
    // declared' errors as well.
    Symbol* s = declare(name, SymKind::kConst);
    s->type = o.type;
    s->ival = o.iv;
    s->rval = o.rv;
    s->sval = o.sv;
    if (o.type->kind == Kind::kSet || o.type->kind == Kind::kEmptySet) {
      error(name.at,
            "a set constant cannot be declared (ISO constants are numbers, characters "
            "and strings)");
    }
    // The usual recovery in the declaration parts: if the ';' is absent, expect reports it,
    // skip_to moves on to a ';' or a word that starts a later part, and the last accept takes the
    // ';' if that is where it stopped.
    if (!accept(Tok::kSemi)) {
      expect(Tok::kSemi);
      skip_to({Tok::kSemi, Tok::kType, Tok::kVar, Tok::kProcedure, Tok::kFunction, Tok::kBegin});
      accept(Tok::kSemi);
    }
  }
}

void Parser::type_part() {
  next();
  while (is(Tok::kIdent)) {
    Token name = tok();
    next();
    expect(Tok::kEq);
    // The type is read before its name is declared, so a definition that names itself directly
    // refers outwards, and declare() then reports that use. A pointer target is the exception,
    // because it is settled after the whole part.
    Type* t = parse_type();
    Symbol* s = declare(name, SymKind::kType);
    s->type = t;
    // The first name a new type gets is how the debuggers show it; the predefined types keep
    // their own.
    if (t != nullptr && t->name.empty() && t->kind >= Kind::kEnum && t->kind <= Kind::kFile &&
        t->kind != Kind::kText) {
      // The range test above depends on the order of the Kind enumerators; a kind added between
      // kEnum and kFile becomes nameable here.
      t->name = name.text;
    }
    if (!accept(Tok::kSemi)) {
      expect(Tok::kSemi);
      skip_to({Tok::kSemi, Tok::kVar, Tok::kProcedure, Tok::kFunction, Tok::kBegin});
      accept(Tok::kSemi);
    }
  }
  // Has to wait for the end of the part, since a target may be any type declared further down in
  // it.
  resolve_pointers();
}

void Parser::resolve_pointers() {
  for (auto& [t, at] : pending_pointers_) {
    // find() is enough here: a pointer's target may be named before its definition, so it must not
    // be recorded as a use.
    Symbol* s = find(t->target_name);
    if (!s || s->kind != SymKind::kType) {
      error(t->target_at, "the pointer's target type '" + t->target_name + "' is not declared");
      // After the error the pointer still has a usable base, so code that follows it meets no
      // null.
      t->base = t_int_;
    } else {
      t->base = s->type;
    }
  }
  pending_pointers_.clear();
}

Var* Parser::new_var(const std::string& name, const std::string& lower, Routine* owner) {
  st_.vars.push_back(Var{});
  Var* v = &st_.vars.back();
  v->name = name;
  v->lower = lower;
  // Taken from the owner, because an access from a nested routine works out how many static links
  // to follow from the difference in levels. The caller still has to set the type and offset and
  // list the variable with its routine.
  v->level = owner->level;
  v->owner = owner;
  return v;
}

int Parser::alloc_var(Routine* r, Type* t) {
  (void)r;
  // A variable takes whole 8-byte cells and at least one: a 2-byte integer uses 8 bytes, a 20-byte
  // record 24. This keeps frame_top_ a multiple of 8 if it started as one.
  int bytes = std::max(8, (t->size + 7) / 8 * 8);
  int at = frame_top_;
  frame_top_ += bytes;
  return at;
}

void Parser::var_part(Routine* r) {
  next();
  while (is(Tok::kIdent)) {
    std::vector<Token> names;
    do {
      if (is(Tok::kIdent)) names.push_back(tok());
      expect(Tok::kIdent, "a variable name");
    } while (accept(Tok::kComma));
    expect(Tok::kColon);
    // Parsed once for the whole name list, so `a, b: array [1..3] of integer` gives both variables
    // the same Type object. That matters because types are compared by pointer.
    Type* t = parse_type();
    for (const Token& n : names) {
      Symbol* s = declare(n, SymKind::kVar);
      Var* v = new_var(n.text, n.lower, r);
      v->type = t;
      v->at = n.at;
      v->offset = alloc_var(r, t);
      s->var = v;
      s->type = t;
      r->vars.push_back(v);
    }
    if (!accept(Tok::kSemi)) {
      expect(Tok::kSemi);
      skip_to({Tok::kSemi, Tok::kProcedure, Tok::kFunction, Tok::kBegin});
      accept(Tok::kSemi);
    }
  }
  // A var part can leave pointers pending too, for instance `var p: ^node` where `node` belongs to
  // an outer block.
  resolve_pointers();
  if (frame_top_ > 8 * 1200) {
    error(tok().at, "the variables need " + with_commas(frame_top_ / 8) +
                        " cells; the machine's store holds 1,280 for the stack and the heap");
    // Reading continues from a small frame, so a further var part is not blamed for these
    // variables again.
    frame_top_ = 8 * 6;
  }
}

// ===================================================================== types

Type* Parser::type_ident(const Token& t) {
  // Leaves the token in place; the caller consumes it with expect or next. Both failures return
  // t_error_, never null.
  Symbol* s = lookup(t.lower);
  if (!s) {
    error(t.at, "'" + t.text + "' is not declared");
    return t_error_;
  }
  if (s->kind != SymKind::kType) {
    error(t.at, "'" + t.text + "' is not a type");
    return t_error_;
  }
  return s->type;
}

Type* Parser::parse_type() {
  // Builds a type from the inside out: the component is parsed first, so its size and alignment
  // are known when the enclosing type is laid out. The depth guard bounds the recursion through
  // nested types.
  Depth d(*this);
  if (!d.ok) {
    skip_to({Tok::kSemi});
    return t_error_;
  }
  Position at = tok().at;
  if (accept(Tok::kCaret)) {
    Type* t = st_.make(Kind::kPointer, 4, 2);
    t->base = t_error_;
    if (is(Tok::kIdent)) {
      Symbol* s = find(tok().lower);
      // Bound at once only if this very scope declares the type. Suppose an outer block has a
      // `node` and this part reads `p = ^node; node = record ...`: binding to the outer one now
      // would be wrong, so the pointer is queued and gets the inner `node` when the part ends.
      if (s && s->kind == SymKind::kType && scope_->names.count(tok().lower)) {
        t->base = s->type;
      } else {
        // May be declared later in the same type part.
        t->target_name = tok().lower;
        t->target_at = tok().at;
        pending_pointers_.push_back({t, tok().at});
        t->base = t_int_;
      }
    }
    expect(Tok::kIdent, "a type name");
    return t;
  }
  bool packed = accept(Tok::kPacked);
  if (accept(Tok::kArray)) {
    expect(Tok::kLBrack);
    std::vector<Type*> indexes;
    do {
      Type* ix = simple_type();
      if (!is_ordinal(ix) || (host(ix)->kind == Kind::kInteger && ix->kind != Kind::kSubrange)) {
        if (ix != t_error_) {
          error(at, host(ix)->kind == Kind::kInteger
                        ? "an array over all of integer does not fit the machine; give a subrange"
                        : "an array index must be an ordinal type");
        }
        ix = st_.make(Kind::kSubrange, 2, 2);
        ix->base = t_int_;
        ix->lo = 1;
        ix->hi = 1;
      }
      indexes.push_back(ix);
    } while (accept(Tok::kComma));
    expect(Tok::kRBrack);
    expect(Tok::kOf);
    Type* elem = parse_type();
    // Works from the last index to the first, making array [1..3, 1..4] of integer an array of
    // arrays: the inner one has 4 x 2 = 8 bytes, the outer one 3 x 8 = 24. `elem` ends as the
    // outermost array.
    for (size_t i = indexes.size(); i-- > 0;) {
      Type* a = st_.make(Kind::kArray, 0, elem->align);
      a->packed = packed;
      a->index = indexes[i];
      a->base = elem;
      ordinal_bounds(indexes[i], a->lo, a->hi);
      // The element's size is rounded up to its alignment so that the elements after the first
      // stay aligned. A file of char has size 1 and alignment 2, so its stride is 2.
      long long stride = (elem->size + elem->align - 1) / elem->align * elem->align;
      long long size = (a->hi - a->lo + 1) * stride;
      if (size > 16000) {
        error(at, "the array needs " + with_commas(size) +
                      " bytes; the machine's store has 16,040 bytes in all");
        // The product is formed in long long and cut down before the cast to int. Enclosing
        // dimensions are then measured from a small element.
        size = 2;
      }
      a->size = static_cast<int>(size);
      elem = a;
    }
    return elem;
  }
  if (accept(Tok::kRecord)) return record_type(packed);
  if (accept(Tok::kSet)) {
    expect(Tok::kOf);
    Type* b = simple_type();
    Type* t = st_.make(Kind::kSet, 8, 2);
    t->base = b;
    long long lo, hi;
    if (!is_ordinal(b)) {
      if (b != t_error_) error(at, "the base type of a set must be ordinal");
    } else {
      ordinal_bounds(b, lo, hi);
      // A set has 8 bytes, one bit for each of 64 values: 0..63 fits, 1..64 does not. The set type
      // is returned even after the error.
      if (lo < 0 || hi > 63) {
        error(at, "sets hold the values 0..63 only; this base type's values run from " +
                      std::to_string(lo) + " to " + std::to_string(hi));
      }
    }
    t->packed = packed;
    return t;
  }
  if (accept(Tok::kFile)) {
    expect(Tok::kOf);
    Type* e = parse_type();
    // A file type takes the size of one component, or 1 byte if that is 0.
    Type* t = st_.make(Kind::kFile, std::max(1, e->size), 2);
    t->base = e;
    if (contains_file(e)) error(at, "a file of files");
    return t;
  }
  if (packed) error(at, "'packed' must be followed by array, record, set or file");
  return simple_type();
}

Type* Parser::simple_type() {
  Position at = tok().at;
  if (accept(Tok::kLParen)) {
    Type* t = st_.make(Kind::kEnum, 2, 2);
    do {
      if (is(Tok::kIdent)) {
        // The constants go into the scope being declared, even if the enumeration stands inside a
        // record or an array. Each ordinal is the count of names so far, so (red, green) gives 0
        // and 1, and `names` can be indexed by ordinal.
        Symbol* s = declare(tok(), SymKind::kConst);
        s->type = t;
        s->ival = static_cast<long long>(t->names.size());
        t->names.push_back(tok().text);
      }
      expect(Tok::kIdent, "an enumeration constant");
    } while (accept(Tok::kComma));
    expect(Tok::kRParen);
    return t;
  }
  // A name followed by '..' can only be a subrange's lower bound. A known name that is not a type
  // also falls through to the subrange code, so `n - 1..n` is read as constant expressions.
  if (is(Tok::kIdent) && !(ahead().kind == Tok::kDotDot)) {
    Symbol* s = lookup(tok().lower);
    if (s && s->kind == SymKind::kType) {
      next();
      return s->type;
    }
    if (!s) {
      error(tok().at, "'" + tok().text + "' is not declared");
      next();
      return t_error_;
    }
  }
  Operand lo, hi;
  constant(lo);
  if (!accept(Tok::kDotDot)) {
    error(tok().at, "expected a type, found " + describe(tok()));
    return t_error_;
  }
  constant(hi);
  if (!is_ordinal(lo.type) || !is_ordinal(hi.type) || host(lo.type) != host(hi.type)) {
    error(at, "the bounds of a subrange must be constants of the same ordinal type");
    return t_error_;
  }
  // Refusing empty ranges here means hi - lo + 1 is at least 1 for a subrange, which array sizes
  // and the variant count depend on.
  if (lo.iv > hi.iv) {
    error(at, "the subrange's lower bound is above its upper bound");
    return t_error_;
  }
  // The base is the host type itself, not another subrange, and gives its size: 'a'..'z' takes 1
  // byte like char, and 1..10 takes 2 like integer.
  Type* h = const_cast<Type*>(host(lo.type));
  Type* t = st_.make(Kind::kSubrange, h->size, h->align);
  t->base = h;
  t->lo = lo.iv;
  t->hi = hi.iv;
  return t;
}

Type* Parser::record_type(bool packed) {
  Type* t = st_.make(Kind::kRecord, 0, 1);
  t->packed = packed;
  int offset = 0;
  field_list(t, offset, 0, 0);
  expect(Tok::kEnd_, "'end' of the record");
  t->size = std::max(t->size, offset);
  for (const Variant& v : t->variants) t->size = std::max(t->size, v.size);
  // Rounding to the alignment lets records follow one another in an array. With c: char; i:
  // integer; d: char the fields lie at 0, 2 and 4, the end is 5, and the size becomes 6. A record
  // without fields still gets 1 byte.
  t->size = (t->size + t->align - 1) / t->align * t->align;
  if (t->size == 0) t->size = 1;
  return t;
}

void Parser::field_list(Type* rec, int& offset, int variant, int depth) {
  // Lays out one field list from `offset` and leaves `offset` at its end. It calls itself for the
  // arms of a variant part, with `variant` as the id of the arm being read, or 0 for the record's
  // fixed part.
  Depth d(*this);
  if (!d.ok) return;
  (void)depth;
  auto add_field = [&](const Token& n, Type* ft) {
    // Arms at any depth add to the same rec->fields, so a name may occur only once in the whole
    // record, even in arms that exclude each other.
    for (const Field& f : rec->fields) {
      if (f.lower == n.lower) error(n.at, "the record already has a field '" + n.text + "'");
    }
    int a = ft->align;
    offset = (offset + a - 1) / a * a;
    rec->fields.push_back({n.text, n.lower, ft, offset, variant});
    offset += ft->size;
    rec->align = std::max(rec->align, a);
  };
  while (is(Tok::kIdent)) {
    std::vector<Token> names;
    do {
      if (is(Tok::kIdent)) names.push_back(tok());
      expect(Tok::kIdent, "a field name");
    } while (accept(Tok::kComma));
    expect(Tok::kColon);
    Type* ft = parse_type();
    for (const Token& n : names) add_field(n, ft);
    if (!accept(Tok::kSemi)) {
      if (is(Tok::kCase)) error(tok().at, "expected ';', found 'case'");
      // Without a ';' the fixed part is over. A 'case' standing here is reported and then still
      // read as the variant part.
      break;
    }
  }
  Position case_at = tok().at;
  if (accept(Tok::kCase)) {
    std::string tag = "-";
    Type* tag_type = nullptr;
    Position tag_at;
    // The colon tells `case kind: T of`, which stores its tag, from `case T of`, which does not:
    // that form adds no field and keeps "-" as the tag's name.
    if (is(Tok::kIdent) && ahead().kind == Tok::kColon) {
      Token n = tok();
      next();
      next();
      tag_at = tok().at;
      if (is(Tok::kIdent)) tag_type = type_ident(tok());
      expect(Tok::kIdent, "the tag's type");
      if (!tag_type) {
        // reported: the tag still gets its field, and the variants are read on from 'of'
        tag_type = t_error_;
        skip_to({Tok::kOf, Tok::kEnd_, Tok::kSemi});
      }
      // Added before `start` is taken, so the tag lies ahead of the arms and is not overlaid by
      // them. It belongs to the list being read, not to one of the arms.
      add_field(n, tag_type);
      rec->fields.back().tag = true;
      tag = n.text;
    } else {
      tag_at = tok().at;
      if (is(Tok::kIdent)) tag_type = type_ident(tok());
      expect(Tok::kIdent, "the tag's type");
    }
    bool check = tag_type && tag_type != t_error_;
    if (check && !is_ordinal(tag_type)) {
      error(tag_at, "the tag's type must be an ordinal type, not " + type_name(tag_type));
      check = false;
    }
    long long lo = 0, hi = -1;
    if (check) ordinal_bounds(tag_type, lo, hi);
    std::set<long long> seen;
    expect(Tok::kOf);
    // Arms share their storage, so each is laid out from this offset. With a boolean tag at 0,
    // `start` is 1: an arm holding an integer puts it at 2 and ends at 4, one holding a char puts
    // it at 1 and ends at 2, and the part ends at the larger, 4.
    int start = offset;
    while (!is(Tok::kEnd_) && !is(Tok::kRParen) && !is(Tok::kEnd)) {
      Variant v;
      // Ids run from 1 through the whole record, nested arms included, which leaves 0 for the
      // fixed part and places variant `id` at index id - 1.
      v.id = static_cast<int>(rec->variants.size()) + 1;
      v.parent = variant;
      v.tag = tag;
      do {
        Position c_at = tok().at;
        Operand c;
        // constant() must come first in this test: it consumes the tokens, which is needed even
        // when there is no usable tag type to check against.
        if (constant(c) && check) {
          if (!is_ordinal(c.type) || host(c.type) != host(tag_type)) {
            error(c_at, "the case constant is not of the tag's type (" + type_name(tag_type) + ")");
          } else if (c.iv < lo || c.iv > hi) {
            error(c_at, "the case constant " + ordinal_text(tag_type, c.iv) +
                            " is outside the tag's values " + ordinal_text(tag_type, lo) + ".." +
                            ordinal_text(tag_type, hi));
          } else if (!seen.insert(c.iv).second) {
            error(c_at,
                  "the case constant " + ordinal_text(tag_type, c.iv) + " already has its variant");
          }
        }
        v.labels.push_back(c.iv);
      } while (accept(Tok::kComma));
      expect(Tok::kColon);
      expect(Tok::kLParen);
      // Added before its fields are read, so that a nested arm gets a higher id. Since nested arms
      // append to the same list, the size is stored afterwards through the id and not through the
      // last element.
      rec->variants.push_back(v);
      int id = v.id;
      int arm = start;
      field_list(rec, arm, id, depth + 1);
      rec->variants[id - 1].size = arm;
      offset = std::max(offset, arm);
      expect(Tok::kRParen);
      if (!accept(Tok::kSemi)) break;
    }
    // Every value of the tag's type has a variant.
    if (check && static_cast<long long>(seen.size()) < hi - lo + 1) {
      long long missing = lo;
      while (seen.count(missing)) ++missing;
      error(case_at, "the variant part has no variant for " + ordinal_text(tag_type, missing) +
                         "; every value of the tag's type needs one");
    }
    offset = std::max(offset, start);
  }
}

// ===================================================================== routines

void Parser::params(Routine* r) {
  // Reads a parameter list for a real routine or a procedure parameter. Parameters take
  // consecutive 8-byte cells from kFirstParamByte, and locals start above the last. Without a '('
  // nothing changes, so the caller's frame_top_ stands.
  if (!accept(Tok::kLParen)) return;
  // The parameters' types are not uses of the routine's block: it may define the same names.
  bool saved_mark = mark_uses_;
  mark_uses_ = false;
  int cell_offset = kFirstParamByte;
  std::vector<Var*> copies;
  do {
    if (is(Tok::kProcedure) || is(Tok::kFunction)) {
      formal_routine(r, cell_offset);
      cell_offset += 8;
      ++r->param_cells;
      // In a do-while this goes to the loop's test, which takes the ';' before the next group.
      continue;
    }
    bool ref = accept(Tok::kVar);
    std::vector<Token> names;
    std::vector<BoundIds> bounds;
    do {
      if (is(Tok::kIdent)) names.push_back(tok());
      expect(Tok::kIdent, "a parameter name");
    } while (accept(Tok::kComma));
    expect(Tok::kColon);
    Type* t;
    if (is(Tok::kIdent)) {
      t = type_ident(tok());
      next();
    } else if ((is(Tok::kPacked) || is(Tok::kArray)) &&
               (ahead().kind == Tok::kLBrack || ahead(2).kind == Tok::kLBrack)) {
      // A conformant array names its bounds; a fixed array here is the form external
      // procedures are declared with.
      size_t b = ahead().kind == Tok::kLBrack ? 1 : 2;
      // With '[' b tokens ahead, `lo..hi:` puts the '..' at b + 2 and the ':' at b + 4. In `packed
      // array [lo..hi: T]` b is 2, so they are tokens 4 and 6. A fixed array has no ':' there.
      if (ahead(static_cast<int>(b) + 2).kind == Tok::kDotDot &&
          ahead(static_cast<int>(b) + 4).kind == Tok::kColon) {
        t = conformant_schema(bounds);
      } else {
        t = parse_type();
      }
    } else {
      error(tok().at, "expected the parameter's type name, found " + describe(tok()));
      t = t_error_;
      skip_to({Tok::kSemi, Tok::kRParen});
    }
    if (!ref && contains_file(t)) {
      error(names.empty() ? tok().at : names[0].at,
            t->kind == Kind::kText || t->kind == Kind::kFile
                ? "a file can only be passed as a var parameter"
                : "a record or array that holds a file can only be passed as a var parameter");
    }
    for (const Token& n : names) {
      Symbol* s = declare(n, SymKind::kVar);
      Var* v = new_var(n.text, n.lower, r);
      v->type = t;
      v->at = n.at;
      // A conformant array is passed by address even without `var`, since its size is known only
      // at run time. `copied` marks the value form, and it gets no slot in the frame here.
      v->mode = ref || t->conformant ? Mode::kRef : Mode::kValue;
      v->copied = !ref && t->conformant;
      v->offset = cell_offset;
      v->used = true;
      s->var = v;
      s->type = t;
      r->vars.push_back(v);
      r->params.push_back({v, ref, false});
      // The cell of such a parameter holds the argument's address, not its contents, so the
      // routine needs a local copy. The slot is allocated later, once the number of parameter
      // cells is known.
      if (!ref && !t->conformant && (t->kind == Kind::kArray || t->kind == Kind::kRecord))
        copies.push_back(v);
      int cells = t->conformant ? conformant_cells(t) : 1;
      // A conformant parameter takes one cell for its address and three for each dimension: two
      // dimensions make 1 + 2 x 3 = 7 cells, or 56 bytes.
      cell_offset += 8 * cells;
      r->param_cells += cells;
    }
    if (!names.empty() && !bounds.empty())
      declare_bounds(r, r->params[r->params.size() - names.size()].var, bounds);
  } while (accept(Tok::kSemi));
  expect(Tok::kRParen);
  mark_uses_ = saved_mark;
  // cup carries the count of parameter cells in four bits; a call through a procedure
  // parameter passes one cell more, the routine's static link.
  int limit = r->formal ? 14 : 15;
  if (r->param_cells > limit) {
    error(r->at, "'" + r->name + "' has " + std::to_string(r->param_cells) +
                     " parameter cells; a call on this machine passes at most " +
                     std::to_string(limit) + (r->formal ? " to a procedure parameter" : ""));
  }
  // Must be set before the copies are allocated, so that they lie above the parameter cells. In
  // the loop below, copy_from keeps the cell that was passed, and `offset` moves to the local
  // slot, which is where the body finds the variable.
  frame_top_ = cell_offset;
  for (Var* v : copies) {
    v->copy_from = v->offset;
    v->offset = alloc_var(r, v->type);
  }
}

// A procedure or function parameter: its heading gives the signature calls are checked
// against; the cell holds the routine's static link (word 0) and code address (word 1).
void Parser::formal_routine(Routine* r, int cell_offset) {
  bool function = is(Tok::kFunction);
  next();
  if (!is(Tok::kIdent)) {
    expect(Tok::kIdent, "a parameter name");
    skip_to({Tok::kSemi, Tok::kRParen});
    return;
  }
  Token name = tok();
  next();
  st_.routines.push_back(Routine{});
  // Describes a heading without a body, so it gets no code label and its id is -1. The routine
  // actually called is known only from the cell at run time.
  Routine* f = &st_.routines.back();
  f->name = name.text;
  f->lower = name.lower;
  f->function = function;
  f->level = r->level + 1;
  f->parent = r;
  f->at = name.at;
  f->id = -1;
  Var* v = new_var(name.text, name.lower, r);
  v->offset = cell_offset;
  v->used = true;
  v->mode = Mode::kValue;
  // Has to be set before params(f), which reads it to choose the lower limit of 14 cells.
  f->formal = v;
  v->routine_param = true;
  r->vars.push_back(v);
  // The parameters' own names are local to the heading.
  Scope* outer = scope_;
  push_scope();
  // params(f) counts cells for the parameter's own heading and moves frame_top_, so the position
  // of the routine being declared is saved and put back.
  int saved_top = frame_top_;
  Routine* saved = cur_;
  cur_ = f;
  params(f);
  cur_ = saved;
  frame_top_ = saved_top;
  scope_ = outer;
  if (function) {
    expect(Tok::kColon);
    Type* t = t_error_;
    if (is(Tok::kIdent)) t = type_ident(tok());
    expect(Tok::kIdent, "the result type");
    f->result = t;
  }
  // Declared once the outer scope is back in place, so the name belongs to the routine that takes
  // the parameter. It is entered as a routine, not a variable, and can be called like one; the
  // variable is reached through f->formal.
  Symbol* s = declare(name, SymKind::kRoutine);
  s->routine = f;
  s->type = f->result;
  r->params.push_back({v, false, true, f});
  r->formals.push_back(f);
}

void Parser::routine_decl() {
  bool function = is(Tok::kFunction);
  Position at = tok().at;
  next();
  if (!is(Tok::kIdent)) {
    expect(Tok::kIdent, "a name");
    skip_to({Tok::kSemi});
    accept(Tok::kSemi);
    return;
  }
  Token name = tok();
  next();
  Routine* r = nullptr;
  Symbol* existing = nullptr;
  // Searches the current scope alone: a heading completes a forward declaration of the same block,
  // while a routine of that name further out is simply hidden.
  auto it = scope_->names.find(name.lower);
  if (it != scope_->names.end() && it->second.kind == SymKind::kRoutine &&
      it->second.routine->forward && !it->second.routine->defined) {
    existing = &it->second;
    r = existing->routine;
  }
  Routine* saved_cur = cur_;
  // Compiling the nested routine uses the parser's own frame and temporary counters, so the
  // enclosing block's values are put aside and restored at the end.
  int saved_top = frame_top_, saved_temp = temp_top_, saved_max = temp_max_;
  auto saved_with = with_;
  with_.clear();
  if (r) {
    // The body of a routine declared forward: its parameters are those of the first heading.
    if (is(Tok::kLParen))
      error(tok().at,
            "the parameters of '" + name.text + "' were given in its forward declaration");
    if (function && accept(Tok::kColon)) {
      error(tok().at,
            "the result type of '" + name.text + "' was given in its forward declaration");
      next();
    }
    expect(Tok::kSemi);
    r->defined = true;
    // Reopens the scope that holds the parameters and continues the frame just above them, as if
    // the body had followed the first heading.
    scope_ = r_scope_[r];
    cur_ = r;
    frame_top_ = r_frame_top_[r];
  } else {
    st_.routines.push_back(Routine{});
    r = &st_.routines.back();
    r->name = name.text;
    r->lower = name.lower;
    r->function = function;
    r->level = cur_->level + 1;
    r->parent = cur_;
    r->at = name.at;
    // The position in st_.routines, where procedure parameters take places as well, so ids rise
    // but may leave gaps.
    r->id = static_cast<int>(st_.routines.size()) - 1;
    // Made with the heading, so calls compiled before the body, recursive or after a forward
    // declaration, already have a target.
    r->label = code_.new_label();
    // Declared before the new scope is opened: the name belongs to the enclosing block and is
    // visible inside the routine, which allows recursion.
    Symbol* s = declare(name, SymKind::kRoutine);
    s->routine = r;
    push_scope();
    r_scope_[r] = scope_;
    cur_ = r;
    frame_top_ = kFirstParamByte;
    params(r);
    if (function) {
      expect(Tok::kColon);
      Type* t = t_error_;
      if (is(Tok::kIdent)) {
        // The result type is named outside the parameter list: a parameter does not hide it.
        Scope* inner = scope_;
        scope_ = scope_->outer;
        t = type_ident(tok());
        scope_ = inner;
      }
      expect(Tok::kIdent, "the result type");
      if (!is_ordinal(t) && t->kind != Kind::kReal && t->kind != Kind::kPointer && t != t_error_) {
        error(at, "a function's result must be an ordinal, real or pointer type");
        t = t_error_;
      }
      r->result = t;
      // The result is reached through result_var alone. It is not added to the scope or to
      // r->vars, so the function's name still finds the routine.
      Var* v = new_var(r->name, r->lower, r);
      v->type = t;
      v->mode = Mode::kResult;
      v->offset = 0;
      r->result_var = v;
    }
    expect(Tok::kSemi);
    // Taken after the parameters and their copies, since a body given later must place its locals
    // above both.
    r_frame_top_[r] = frame_top_;
    s->type = r->result;
  }
  // `forward` and `external` are ordinary identifiers that have a meaning only at this point after
  // a heading, so a program can still use them as names.
  if (is(Tok::kIdent) && tok().lower == "forward") {
    next();
    expect(Tok::kSemi);
    r->forward = true;
    forwards_.push_back(r);
  } else if (is(Tok::kIdent) && tok().lower == "external") {
    next();
    r->external = true;
    // Counts as defined although no block follows, so it is not reported as lacking a body. It is
    // called by its own name unless a string gives another.
    r->defined = true;
    r->external_name = r->name;
    if (is(Tok::kString)) {
      r->external_name = tok().text;
      next();
    }
    if (r->external_name.empty() || r->external_name.size() > 79) {
      error(name.at, "an external program's name must have 1 to 79 characters");
    }
    if (r->param_cells > 15) {
      error(name.at, "an external procedure takes at most 15 arguments on this machine");
    }
    expect(Tok::kSemi);
  } else {
    r->defined = true;
    // A function the first walk could not follow to an assignment on every way through
    // carries a flag, set by its assignments and tested at its end (in its frame before its
    // locals, so that routines inside it reach it too). With undefined values checked the
    // machine finds such an end itself.
    if (r->function && !prog_.undefined_marks && hints_.count(result_flag_key(r)))
      r->result_flag = alloc_var(r, t_bool_);
    block(r);
    expect(Tok::kSemi);
  }
  // Works for both paths: a body completing a forward declaration replaced scope_ with the saved
  // one, and the scope around that is the enclosing block's.
  scope_ = r_scope_[r]->outer;
  cur_ = saved_cur;
  frame_top_ = saved_top;
  temp_top_ = saved_temp;
  temp_max_ = saved_max;
  with_ = saved_with;
  (void)existing;
}

}  // namespace zuvu::pc::detail
