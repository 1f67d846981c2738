#include "compiler/parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace zuvu::pc {

void emit_fixed_real_routine(Code& c, int label);

namespace {

// Nesting beyond this is refused, so hostile input cannot exhaust the compiler's own stack.
constexpr int kMaxNesting = 200;
constexpr int kFirstGlobalByte = 48;  // cell 6: cells 0-4 are the mark, cell 5 Input/Output
constexpr int kFirstParamByte = 40;   // cell 5 of a procedure's frame

enum Std {
  sWrite,
  sWriteln,
  sRead,
  sReadln,
  sGet,
  sPut,
  sReset,
  sRewrite,
  sPage,
  sNew,
  sDispose,
  sPack,
  sUnpack,
  sMark,
  sRelease,
  sArgv,
  sRename,
  sFlush,
  sFilename,
  sHalt,
  fAbs,
  fSqr,
  fSin,
  fCos,
  fExp,
  fLn,
  fSqrt,
  fArctan,
  fOdd,
  fOrd,
  fChr,
  fSucc,
  fPred,
  fTrunc,
  fRound,
  fEof,
  fEoln,
  fArgc,
  fSystem,
  fFerror,
};

struct StdName {
  const char* name;
  Std id;
};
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

// Where a variable's value lies: directly in a frame (level, byte offset), or at an address
// already on the stack plus a byte offset not yet added.
struct Place {
  bool direct = true;
  int level = 0;
  int offset = 0;
};

// An expression's result as the generator holds it: a constant not yet pushed, a value on the
// stack, or a variable not yet loaded.
struct Operand {
  enum K { kConst, kStack, kPlace } k = kStack;
  Type* type = nullptr;
  long long iv = 0;
  double rv = 0;
  std::string sv;
  uint64_t set = 0;
  bool set_large = false;  // a constant set with members beyond 63 (only for `in`)
  std::vector<std::pair<long long, long long>> set_ranges;
  Place place;
  size_t mark = 0;  // code position where a constant would be pushed
  bool ranged = false;
  long long lo = 0, hi = 0;  // the value's range when known
  bool variable = false;     // a designator (for var parameters)
  Var* root = nullptr;       // the entire variable a designator starts from
  bool eof32 = false;        // an eof result: true is 32, not 1
  int path = 0;              // designator: 0 the variable itself, 1 through indexes only, 2 other
  bool empty_range() const { return ranged && lo > hi; }
};

struct FileRef;

// The values a variable (or all the elements of an integer array) can hold, gathered from every
// store to it; the compilation is repeated until these agree with the assumptions it was made
// under, so they hold for the program as compiled.
struct Rng {
  long long lo = 1, hi = 0;  // lo > hi: no store seen yet
  bool full = false;
  bool operator==(const Rng& o) const {
    return full == o.full && (full || (lo == o.lo && hi == o.hi));
  }
  bool empty() const { return !full && lo > hi; }
};
using RangeMap = std::map<int, Rng>;

struct WithEntry {
  Type* record;
  Place place;    // direct record
  bool via_temp;  // address kept in a temporary cell
  int temp_level, temp_offset;
};

class Parser {
 public:
  Parser(const Source& src, const std::vector<Token>& toks, Diagnostics& d, Program& p,
         const RangeMap& hints)
      : src_(src), toks_(toks), diags_(d), prog_(p), code_(p.code), st_(p.store), hints_(hints) {}
  RangeMap results_;

  void run();

 private:
  // ---- tokens
  const Token& tok() const { return toks_[pos_]; }
  const Token& ahead(int k = 1) const {
    size_t i = std::min(pos_ + static_cast<size_t>(k), toks_.size() - 1);
    return toks_[i];
  }
  bool is(Tok t) const { return tok().kind == t; }
  void next() {
    if (pos_ + 1 < toks_.size()) ++pos_;
  }
  bool accept(Tok t) {
    if (!is(t)) return false;
    next();
    return true;
  }
  void expect(Tok t, const char* what = nullptr) {
    if (accept(t)) return;
    error(tok().at, std::string("expected ") + (what ? what : token_name(t).c_str()) + ", found " +
                        describe(tok()));
  }
  std::string describe(const Token& t) const {
    if (t.kind == Tok::kIdent) return "'" + t.text + "'";
    if (t.kind == Tok::kInteger || t.kind == Tok::kReal) return "'" + t.text + "'";
    return token_name(t.kind);
  }
  void error(Position at, const std::string& m) {
    // One message per position: recovery must not repeat itself.
    if (at.line == last_error_.line && at.column == last_error_.column) return;
    last_error_ = at;
    diags_.error(at, m);
  }
  void skip_to(std::initializer_list<Tok> stops) {
    while (!is(Tok::kEnd)) {
      for (Tok s : stops) {
        if (is(s)) return;
      }
      next();
    }
  }
  struct Depth {
    Parser& p;
    bool ok;
    explicit Depth(Parser& pp) : p(pp), ok(++pp.nesting_ <= kMaxNesting) {
      if (!ok && !pp.too_deep_) {
        pp.too_deep_ = true;
        pp.error(pp.tok().at, "the program is nested too deeply (more than " +
                                  std::to_string(kMaxNesting) + " levels)");
      }
    }
    ~Depth() { --p.nesting_; }
  };

  // ---- code helpers
  void op(const std::string& name, const std::string& operands = "", int depth = 0) {
    code_.op(name, operands, depth);
  }
  void jump(const std::string& name, int label, int depth = 0) { code_.op(name, "", depth, label); }
  static std::string num(long long v) { return " " + std::to_string(v); }
  void ldc_int(long long v) { op("ldci", num(v), 1); }
  void ldc_const(const Operand& o);
  void place_label(int l) {
    code_.place(l);
    last_rem_line_ = -1;  // code reached by a jump shows its line again
  }
  int temp(int bytes);
  void release_temps(int mark) { temp_top_ = mark; }

  // ---- scopes
  Symbol* lookup(const std::string& lower);
  Symbol* declare(const Token& t, SymKind k);
  void push_scope() {
    st_.scopes.push_back(Scope{});
    st_.scopes.back().outer = scope_;
    scope_ = &st_.scopes.back();
  }
  void pop_scope() { scope_ = scope_->outer; }

  // ---- declarations
  void predeclare();
  void block(Routine* r);
  void label_part();
  void const_part();
  void type_part();
  void var_part(Routine* r);
  void routine_decl();
  void params(Routine* r);
  bool constant(Operand& o);  // a constant expression
  Type* parse_type();
  Type* simple_type();
  Type* record_type(bool packed);
  void field_list(Type* rec, int& offset, int variant, int depth);
  int alloc_var(Routine* r, Type* t);
  Type* type_ident(const Token& t);
  void resolve_pointers();

  // ---- statements
  void statement();
  void statements_until(Tok end1, Tok end2 = Tok::kEnd);
  void rem(int line);
  void assignment_or_call();
  void if_stmt();
  void while_stmt();
  void repeat_stmt();
  void for_stmt();
  void case_stmt();
  void with_stmt();
  void goto_stmt();
  void call_routine(Routine* r, Position at, bool in_expr);
  void standard_proc(Std s, Position at);
  void write_args(bool line);
  void read_args(bool line);
  void file_arg_default(Operand& f, bool input);
  bool file_operand(Operand& f);

  // ---- expressions
  Operand expression();
  Operand simple_expression();
  Operand term();
  Operand factor();
  Operand designator_rest(Operand o);
  Operand variable_ident(Symbol* s, const Token& t);
  Operand set_constructor();
  Operand standard_func(Std s, Position at);
  bool field_of_with(const std::string& lower, Operand& o);
  void load(Operand& o);
  void load_cond(Operand& o);  // a boolean for a jump: eof's 32 is fine there
  void push_address(Operand& o);
  void apply_pending(Place& p);
  void store(Operand& dest, Type* t);
  void convert_to_real(Operand& o, bool below_top);
  void range_check(Type* target, Operand& value, Position at);
  bool compatible(Type* a, Type* b);
  bool assignable(Type* target, Operand& value, Position at);
  Operand binary(Tok op, Operand l, Operand r, Position at);
  Operand compare(Tok op, Operand l, Operand r, Position at);
  Operand membership(Operand l, Operand r, Position at);
  Operand make_int(long long v) {
    Operand o;
    o.k = Operand::kConst;
    o.type = t_int_;
    o.iv = v;
    o.ranged = true;
    o.lo = o.hi = v;
    o.mark = code_.mark();
    return o;
  }
  long long fold16(long long v, Position at) {
    if (v < -32768 || v > 32767) {
      error(at, "integer overflow in a constant expression (the machine's integers are 16-bit)");
      return 0;
    }
    return v;
  }
  void ensure_int_const_range(long long v, Position at) {
    if (v < -32768 || v > 32767)
      error(at, "the constant " + std::to_string(v) +
                    " is beyond the machine's integers (-32768..32767)");
  }
  int level_diff(int level) const { return cur_->level - level; }
  bool known_nonneg(const Operand& o) const { return o.ranged && o.lo >= 0; }
  void mod_fixup_routine_call();
  int fixed_real_routine();
  int imod_routine();
  int copy_text_routine();

  const Source& src_;
  const std::vector<Token>& toks_;
  Diagnostics& diags_;
  Program& prog_;
  Code& code_;
  Store& st_;
  size_t pos_ = 0;
  Position last_error_;
  int nesting_ = 0;
  bool too_deep_ = false;
  Scope* scope_ = nullptr;
  Routine* cur_ = nullptr;
  int temp_top_ = 0, temp_max_ = 0;  // temporaries of the current routine, byte offsets
  int last_rem_line_ = -1;
  std::vector<WithEntry> with_;
  std::map<long long, int> labels_;  // Pascal label -> code label, of the current routine
  std::map<long long, bool> labels_placed_;
  std::vector<std::pair<Type*, Position>> pending_pointers_;
  int fixed_label_ = 0, imod_label_ = 0, copy_label_ = 0;
  bool imod_used_ = false;
  const RangeMap& hints_;
  int range_key(const Operand& o) const;
  void note_store(const Operand& dest, const Operand* value);
  void apply_hint(Operand& o) const;
  int frame_top_ = 0;
  std::vector<Token> heading_files_;
  std::vector<Routine*> forwards_;
  std::map<Routine*, Scope*> r_scope_;
  std::map<Routine*, int> r_frame_top_;
  std::vector<std::map<long long, int>> outer_labels_;
  Position o_at_;
  bool body_start_ = false;

 public:
  void finish();

 private:
  bool declared_outer_label(long long n) const;
  void insert_const_before(Operand& c, const Operand& later);
  void push_file(const struct FileRef& f);
  bool file_arg(struct FileRef& f, bool& consumed);
  bool one_file_arg(struct FileRef& f, Position at, bool required);
  void csp(const char* name, int depth);
  void formal_routine(Routine* r, int cell_offset);
  void routine_argument(Routine* formal, Position at);
  int trampoline(int cells);
  int std_wrapper(int which);
  std::map<int, int> trampolines_;
  std::map<int, int> wrappers_;
  int zero_label_ = 0;
  void copy_text(Operand& d, int ta);
  Type *t_int_, *t_real_, *t_bool_, *t_char_, *t_text_, *t_nil_, *t_empty_, *t_error_;
};

// ===================================================================== scopes and helpers

Symbol* Parser::lookup(const std::string& lower) {
  for (Scope* s = scope_; s; s = s->outer) {
    auto it = s->names.find(lower);
    if (it != s->names.end()) return &it->second;
  }
  return nullptr;
}

Symbol* Parser::declare(const Token& t, SymKind k) {
  auto [it, fresh] = scope_->names.try_emplace(t.lower);
  if (!fresh) {
    error(t.at, "'" + t.text + "' is already declared in this block");
    it->second = Symbol{};
  }
  it->second.kind = k;
  it->second.at = t.at;
  return &it->second;
}

int Parser::temp(int bytes) {
  int at = frame_top_ + temp_top_;
  temp_top_ += (bytes + 7) / 8 * 8;
  temp_max_ = std::max(temp_max_, temp_top_);
  return at;
}

void Parser::ldc_const(const Operand& o) {
  Kind k = host(o.type)->kind;
  switch (k) {
    case Kind::kReal: op("ldcr", " " + format_real(o.rv), 1); break;
    case Kind::kBoolean: op("ldcb", num(o.iv), 1); break;
    case Kind::kChar: {
      char buf[16];
      std::snprintf(buf, sizeof buf, " $%02llx", o.iv & 255);
      op("ldcc", buf, 1);
      break;
    }
    case Kind::kNil: op("ldcn", "", 1); break;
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
      op("ldc", s, 1);
      break;
    }
    case Kind::kString:
    case Kind::kArray: op("lca", "'" + o.sv + "'", 1); break;
    default: ldc_int(o.iv); break;
  }
}

// ===================================================================== program and blocks

void Parser::predeclare() {
  push_scope();
  t_int_ = st_.make(Kind::kInteger, 2, 2);
  t_real_ = st_.make(Kind::kReal, 8, 2);
  t_bool_ = st_.make(Kind::kBoolean, 1, 1);
  t_bool_->names = {"false", "true"};
  t_char_ = st_.make(Kind::kChar, 1, 1);
  t_text_ = st_.make(Kind::kText, 1, 1);
  t_nil_ = st_.make(Kind::kNil, 4, 2);
  t_empty_ = st_.make(Kind::kEmptySet, 8, 2);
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
  Routine* m = &st_.routines.back();
  prog_.main = m;
  m->id = 0;
  cur_ = m;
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
  Depth d(*this);
  if (!d.ok) {
    skip_to({});
    return;
  }
  auto saved_labels = labels_;
  auto saved_placed = labels_placed_;
  outer_labels_.push_back(labels_);
  labels_.clear();
  labels_placed_.clear();
  for (;;) {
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
      Symbol* s = lookup(t.lower);
      if (!s || s->kind != SymKind::kVar || s->var->owner != r ||
          (s->type->kind != Kind::kText && s->type->kind != Kind::kFile)) {
        error(t.at, "the program parameter '" + t.text + "' must be declared as a file variable");
      } else {
        s->var->program_file = true;
      }
    }
  }
  for (Routine* x : forwards_) {
    if (x->parent == r && !x->defined) {
      error(x->at, "'" + x->name + "' is declared forward but its body is missing");
      x->defined = true;
    }
  }
  // Body.
  code_.reset_depth();
  temp_top_ = temp_max_ = 0;
  last_rem_line_ = -1;
  code_.place(r->label);
  r->entry = code_.address_of_next();
  int frame_label = code_.new_label(), depth_label = code_.new_label();
  code_.op("ent", " 0", 0, frame_label);
  code_.op("ent", " 1", 0, depth_label);
  // Structured value parameters arrive as addresses; the callee works on its own copy.
  for (Var* v : r->vars) {
    if (v->copy_from >= 0) {
      op("lda", " 0" + num(v->offset), 1);
      op("loda", " 0" + num(v->copy_from / 2), 1);
      op("movi", num(v->type->size), -2);
    }
  }
  // Files: the program's parameters are opened under their names for the run; other file
  // variables are opened for the block's life and closed (deleting them) at its end.
  std::vector<Var*> files;
  for (Var* v : r->vars) {
    if (v->mode == Mode::kLocal && (v->type->kind == Kind::kText || v->type->kind == Kind::kFile) &&
        !(r == prog_.main && (v->lower == "input" || v->lower == "output"))) {
      files.push_back(v);
      int size = v->type->kind == Kind::kText ? 1 : v->type->base->size;
      ldc_int(size);
      std::string name = v->lower;
      op("lca", "'" + name + "'", 1);
      Operand f;
      f.k = Operand::kPlace;
      f.type = v->type;
      f.place = {true, v->level, v->offset};
      push_address(f);
      op(v->type->kind == Kind::kText ? "opn" : "opnf", "", -3);
    }
  }
  r->body = -1;
  if (!is(Tok::kBegin)) {
    error(tok().at, "expected 'begin', found " + describe(tok()));
    skip_to({Tok::kBegin, Tok::kDot});
  }
  expect(Tok::kBegin);
  body_start_ = true;
  statements_until(Tok::kEnd_);
  expect(Tok::kEnd_, "'end'");
  if (r->body < 0) r->body = r->entry;
  for (auto& [n, placed] : labels_placed_) {
    if (!placed) error(r->at, "label " + std::to_string(n) + " is declared but never set");
  }
  for (Var* v : files) {
    if (v->program_file) continue;
    Operand f;
    f.k = Operand::kPlace;
    f.type = v->type;
    f.place = {true, v->level, v->offset};
    push_address(f);
    op("dlt", "", -1);
  }
  if (r->function) {
    if (!r->result_assigned) {
      diags_.warning(r->at, "the function '" + r->name + "' never assigns its result");
    }
    op(std::string("ret") + type_letter(r->result), " 0");
  } else {
    op("retp", " 0");
  }
  r->end = code_.address_of_next();
  int bytes = frame_top_ + temp_max_;
  r->frame = bytes / 8 - 1;
  code_.define(frame_label, r->frame);
  code_.define(depth_label, code_.max_depth() + 1);
  if (r == prog_.main) {
    prog_.main_frame = r->frame;
    prog_.main_depth = code_.max_depth() + 1;
  }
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
      labels_[tok().int_value] = code_.new_label();
      labels_placed_[tok().int_value] = false;
    }
    expect(Tok::kInteger, "a label number");
  } while (accept(Tok::kComma));
  expect(Tok::kSemi);
}

bool Parser::constant(Operand& o) {
  size_t m = code_.mark();
  Position at = tok().at;
  o = expression();
  if (o.k != Operand::kConst) {
    if (o.type != t_error_) error(at, "a constant is needed here");
    // Whatever code the attempt produced is no part of the program.
    code_.entries().resize(m);
    o = make_int(0);
    return false;
  }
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
    Type* t = parse_type();
    Symbol* s = declare(name, SymKind::kType);
    s->type = t;
    if (!accept(Tok::kSemi)) {
      expect(Tok::kSemi);
      skip_to({Tok::kSemi, Tok::kVar, Tok::kProcedure, Tok::kFunction, Tok::kBegin});
      accept(Tok::kSemi);
    }
  }
  resolve_pointers();
}

void Parser::resolve_pointers() {
  for (auto& [t, at] : pending_pointers_) {
    Symbol* s = lookup(t->target_name);
    if (!s || s->kind != SymKind::kType) {
      error(t->target_at, "the pointer's target type '" + t->target_name + "' is not declared");
      t->base = t_int_;
    } else {
      t->base = s->type;
    }
  }
  pending_pointers_.clear();
}

int Parser::alloc_var(Routine* r, Type* t) {
  (void)r;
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
    Type* t = parse_type();
    for (const Token& n : names) {
      Symbol* s = declare(n, SymKind::kVar);
      st_.vars.push_back(Var{});
      Var* v = &st_.vars.back();
      v->name = n.text;
      v->lower = n.lower;
      v->type = t;
      v->level = r->level;
      v->owner = r;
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
  if (frame_top_ > 8 * 1200) {
    error(tok().at, "the variables need " + with_commas(frame_top_ / 8) +
                        " cells; the machine's store holds 1,280 for the stack and the heap");
    frame_top_ = 8 * 6;
  }
}

// ===================================================================== types

Type* Parser::type_ident(const Token& t) {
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
      Symbol* s = lookup(tok().lower);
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
    for (size_t i = indexes.size(); i-- > 0;) {
      Type* a = st_.make(Kind::kArray, 0, elem->align);
      a->packed = packed;
      a->index = indexes[i];
      a->base = elem;
      ordinal_bounds(indexes[i], a->lo, a->hi);
      if (elem->kind == Kind::kText || elem->kind == Kind::kFile) {
        error(at, "files inside arrays are not supported");
      }
      long long stride = (elem->size + elem->align - 1) / elem->align * elem->align;
      long long size = (a->hi - a->lo + 1) * stride;
      if (size > 16000) {
        error(at, "the array needs " + with_commas(size) +
                      " bytes; the machine's store has 16,040 bytes in all");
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
    Type* t = st_.make(Kind::kFile, std::max(1, e->size), 2);
    t->base = e;
    if (e->kind == Kind::kText || e->kind == Kind::kFile) error(at, "a file of files");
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
  if (lo.iv > hi.iv) {
    error(at, "the subrange's lower bound is above its upper bound");
    return t_error_;
  }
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
  t->size = (t->size + t->align - 1) / t->align * t->align;
  if (t->size == 0) t->size = 1;
  return t;
}

void Parser::field_list(Type* rec, int& offset, int variant, int depth) {
  Depth d(*this);
  if (!d.ok) return;
  (void)depth;
  auto add_field = [&](const Token& n, Type* ft) {
    for (const Field& f : rec->fields) {
      if (f.lower == n.lower) error(n.at, "the record already has a field '" + n.text + "'");
    }
    if (ft->kind == Kind::kText || ft->kind == Kind::kFile) {
      error(n.at, "files inside records are not supported");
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
    if (!accept(Tok::kSemi)) break;
  }
  if (accept(Tok::kCase)) {
    std::string tag = "-";
    Type* tag_type = nullptr;
    if (is(Tok::kIdent) && ahead().kind == Tok::kColon) {
      Token n = tok();
      next();
      next();
      if (is(Tok::kIdent)) tag_type = type_ident(tok());
      expect(Tok::kIdent, "the tag's type");
      add_field(n, tag_type);
      tag = n.text;
    } else {
      if (is(Tok::kIdent)) tag_type = type_ident(tok());
      expect(Tok::kIdent, "the tag's type");
    }
    expect(Tok::kOf);
    int start = offset;
    while (!is(Tok::kEnd_) && !is(Tok::kRParen) && !is(Tok::kEnd)) {
      Variant v;
      v.id = static_cast<int>(rec->variants.size()) + 1;
      v.parent = variant;
      v.tag = tag;
      do {
        Operand c;
        constant(c);
        v.labels.push_back(c.iv);
      } while (accept(Tok::kComma));
      expect(Tok::kColon);
      expect(Tok::kLParen);
      rec->variants.push_back(v);
      int id = v.id;
      int arm = start;
      field_list(rec, arm, id, depth + 1);
      rec->variants[id - 1].size = arm;
      offset = std::max(offset, arm);
      expect(Tok::kRParen);
      if (!accept(Tok::kSemi)) break;
    }
    offset = std::max(offset, start);
  }
}

// ===================================================================== routines

void Parser::params(Routine* r) {
  if (!accept(Tok::kLParen)) return;
  int cell_offset = kFirstParamByte;
  std::vector<Var*> copies;
  do {
    if (is(Tok::kProcedure) || is(Tok::kFunction)) {
      formal_routine(r, cell_offset);
      cell_offset += 8;
      ++r->param_cells;
      continue;
    }
    bool ref = accept(Tok::kVar);
    std::vector<Token> names;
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
      // A conformant array would name its bounds as identifiers; a fixed array here is the
      // form external procedures are declared with.
      size_t save = pos_;
      Position type_at = tok().at;
      while (!is(Tok::kRBrack) && !is(Tok::kEnd)) {
        if (is(Tok::kDotDot) && ahead().kind == Tok::kIdent && ahead(2).kind == Tok::kColon) {
          error(type_at, "conformant array parameters (ISO level 1) are not supported");
          break;
        }
        next();
      }
      pos_ = save;
      t = parse_type();
    } else {
      error(tok().at, "expected the parameter's type name, found " + describe(tok()));
      t = t_error_;
      skip_to({Tok::kSemi, Tok::kRParen});
    }
    if (!ref && (t->kind == Kind::kText || t->kind == Kind::kFile)) {
      error(names.empty() ? tok().at : names[0].at, "a file can only be passed as a var parameter");
    }
    for (const Token& n : names) {
      Symbol* s = declare(n, SymKind::kVar);
      st_.vars.push_back(Var{});
      Var* v = &st_.vars.back();
      v->name = n.text;
      v->lower = n.lower;
      v->type = t;
      v->level = r->level;
      v->owner = r;
      v->at = n.at;
      v->mode = ref ? Mode::kRef : Mode::kValue;
      v->offset = cell_offset;
      v->used = true;
      s->var = v;
      s->type = t;
      r->vars.push_back(v);
      r->params.push_back({v, ref, false});
      if (!ref && (t->kind == Kind::kArray || t->kind == Kind::kRecord)) copies.push_back(v);
      cell_offset += 8;
      ++r->param_cells;
    }
  } while (accept(Tok::kSemi));
  expect(Tok::kRParen);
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
  Routine* f = &st_.routines.back();
  f->name = name.text;
  f->lower = name.lower;
  f->function = function;
  f->level = r->level + 1;
  f->parent = r;
  f->at = name.at;
  f->id = -1;
  st_.vars.push_back(Var{});
  Var* v = &st_.vars.back();
  v->name = name.text;
  v->lower = name.lower;
  v->level = r->level;
  v->offset = cell_offset;
  v->owner = r;
  v->used = true;
  v->mode = Mode::kValue;
  f->formal = v;
  v->routine_param = true;
  r->vars.push_back(v);
  // The parameters' own names are local to the heading.
  Scope* outer = scope_;
  push_scope();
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
  auto it = scope_->names.find(name.lower);
  if (it != scope_->names.end() && it->second.kind == SymKind::kRoutine &&
      it->second.routine->forward && !it->second.routine->defined) {
    existing = &it->second;
    r = existing->routine;
  }
  Routine* saved_cur = cur_;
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
    r->id = static_cast<int>(st_.routines.size()) - 1;
    r->label = code_.new_label();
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
      if (is(Tok::kIdent)) t = type_ident(tok());
      expect(Tok::kIdent, "the result type");
      if (!is_ordinal(t) && t->kind != Kind::kReal && t->kind != Kind::kPointer && t != t_error_) {
        error(at, "a function's result must be an ordinal, real or pointer type");
        t = t_error_;
      }
      r->result = t;
      st_.vars.push_back(Var{});
      Var* v = &st_.vars.back();
      v->name = r->name;
      v->lower = r->lower;
      v->type = t;
      v->level = r->level;
      v->owner = r;
      v->mode = Mode::kResult;
      v->offset = 0;
      r->result_var = v;
    }
    expect(Tok::kSemi);
    r_frame_top_[r] = frame_top_;
    s->type = r->result;
  }
  if (is(Tok::kIdent) && tok().lower == "forward") {
    next();
    expect(Tok::kSemi);
    r->forward = true;
    forwards_.push_back(r);
  } else if (is(Tok::kIdent) && tok().lower == "external") {
    next();
    r->external = true;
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
    block(r);
    expect(Tok::kSemi);
  }
  scope_ = r_scope_[r]->outer;
  cur_ = saved_cur;
  frame_top_ = saved_top;
  temp_top_ = saved_temp;
  temp_max_ = saved_max;
  with_ = saved_with;
  (void)existing;
}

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
  code_.op("rem", head + text, 0);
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
}

void Parser::assignment_or_call() {
  const Token& t = tok();
  rem(t.at.line);
  Operand probe;
  if (field_of_with(t.lower, probe)) {
    next();
    Operand dest = designator_rest(probe);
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
    standard_proc(static_cast<Std>(s->standard), t.at);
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
  next();
  Operand dest = designator_rest(variable_ident(s, t));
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
}

// Assigns the expression that follows to `dest`.
void Parser::store(Operand& dest, Type* t) {
  Position at = tok().at;
  if (t->kind == Kind::kText || t->kind == Kind::kFile) {
    error(at, "a file cannot be assigned");
  }
  bool structured = t->kind == Kind::kArray || t->kind == Kind::kRecord;
  if (structured || !dest.place.direct) push_address(dest);
  Operand v = expression();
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
    op("movi", num(t->size), -2);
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
  range_check(t, v, at);
  note_store(dest, &v);
  char l = type_letter(t);
  if (dest.place.direct) {
    const Place& p = dest.place;
    int q = (l == 'b' || l == 'c') ? p.offset : p.offset / 2;
    if (p.level == 0) {
      op(std::string("sro") + l, num(q), -1);
    } else {
      op(std::string("str") + l, num(level_diff(p.level)) + num(q), -1);
    }
  } else {
    op(std::string("sto") + l, "", -2);
  }
}

void Parser::load_cond(Operand& o) {
  if (host(o.type)->kind != Kind::kBoolean) {
    if (o.type != t_error_) error(o_at_, "a condition must be boolean, not " + type_name(o.type));
    if (o.k == Operand::kConst)
      ldc_int(0);
    else
      load(o);
    return;
  }
  if (o.k == Operand::kConst) {
    ldc_const(o);
  } else {
    bool e = o.eof32;
    o.eof32 = false;  // a jump takes any non-zero byte as true
    load(o);
    (void)e;
  }
}

void Parser::if_stmt() {
  rem(tok().at.line);
  next();
  o_at_ = tok().at;
  Operand c = expression();
  c.eof32 = false;
  load_cond(c);
  expect(Tok::kThen);
  int l_else = code_.new_label();
  jump("fjp", l_else, -1);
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
  o_at_ = tok().at;
  Operand c = expression();
  c.eof32 = false;
  load_cond(c);
  expect(Tok::kDo);
  jump("fjp", out, -1);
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
  o_at_ = tok().at;
  Operand c = expression();
  c.eof32 = false;
  load_cond(c);
  jump("fjp", top, -1);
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
    Operand probe;
    if (field_of_with(tok().lower, probe) || !s || s->kind != SymKind::kVar) {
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
      op(std::string("ldo") + l, num(q), 1);
    } else {
      op(std::string("lod") + l, num(level_diff(v->level)) + num(q), 1);
    }
  };
  auto store_v = [&]() {
    int q = byte ? v->offset : v->offset / 2;
    if (v->level == 0) {
      op(std::string("sro") + l, num(q), -1);
    } else {
      op(std::string("str") + l, num(level_diff(v->level)) + num(q), -1);
    }
  };
  Operand first = expression();
  bool down = false;
  if (accept(Tok::kDownto)) {
    down = true;
  } else {
    expect(Tok::kTo, "'to' or 'downto'");
  }
  // The final value is evaluated first when it needs a temporary, so the initial value can go
  // straight into the variable.
  Position at2 = tok().at;
  Operand last = expression();
  expect(Tok::kDo);
  if (!compatible(vt, first.type) || !compatible(vt, last.type)) {
    error(at, "the for loop's bounds must be of the control variable's type");
    statement();
    return;
  }
  (void)at2;
  long long tlo, thi;
  ordinal_bounds(host(vt), tlo, thi);
  long long vlo, vhi;
  ordinal_bounds(vt, vlo, vhi);
  int top = code_.new_label(), out = code_.new_label();
  bool const_last = last.k == Operand::kConst && (down ? last.iv > tlo : last.iv < thi);
  int limit = -1;
  if (!const_last) {
    // Computed bound: kept in a temporary, tested before the step so the variable cannot wrap.
    size_t m = code_.mark();
    (void)m;
    load(last);
    limit = temp(8);
    op(std::string("str") + l, num(0) + num(byte ? limit : limit / 2), -1);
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
    range_check(vt, first, at);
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
    note_store(d, val.ranged && val.lo >= -32768 && val.hi <= 32767 ? &val : nullptr);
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
      op(std::string("lod") + l, num(0) + num(byte ? limit : limit / 2), 1);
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
    op(std::string(down ? "geq" : "leq") + cl, "", -1);
    jump("fjp", out, -1);
  }
  place_label(top);
  v->for_control = true;
  bool saved_range = v->for_range;
  long long slo = v->for_lo, shi = v->for_hi;
  v->for_range = first.k == Operand::kConst && last.k == Operand::kConst;
  v->for_lo = down ? last.iv : first.iv;
  v->for_hi = down ? first.iv : last.iv;
  statement();
  v->for_control = false;
  v->for_range = saved_range;
  v->for_lo = slo;
  v->for_hi = shi;
  if (const_last) {
    load_v();
    op(std::string(down ? "dec" : "inc") + l, num(1));
    store_v();
    load_v_cmp();
    load_limit();
    op(std::string(down ? "les" : "grt") + cl, "", -1);
    jump("fjp", top, -1);
  } else {
    load_v_cmp();
    load_limit();
    op(std::string(down ? "grt" : "les") + cl, "", -1);
    jump("fjp", out, -1);
    load_v();
    op(std::string(down ? "dec" : "inc") + l, num(1));
    store_v();
    jump("ujp", top);
  }
  place_label(out);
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
  int selector_temp = -1;
  size_t arms_start = code_.mark();
  int out = code_.new_label();
  std::map<long long, int> arm_of;  // label value -> code label
  std::vector<int> arm_labels;
  int depth_at_arms = 0;
  (void)depth_at_arms;
  code_.adjust_depth(-1);  // the dispatch consumes the selector
  while (!is(Tok::kEnd_) && !is(Tok::kEnd)) {
    int l = code_.new_label();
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
    arm_labels.push_back(l);
    statement();
    jump("ujp", out);
    if (!accept(Tok::kSemi)) break;
  }
  expect(Tok::kEnd_, "'end' of the case statement");
  size_t arms_end = code_.mark();
  // The last arm falls through to the end.
  if (arms_end > arms_start && code_.entries()[arms_end - 1].kind == Entry::kOp &&
      code_.entries()[arms_end - 1].name == "ujp" && code_.entries()[arms_end - 1].label == out) {
    code_.entries().erase(code_.entries().begin() + static_cast<long>(arms_end - 1));
    code_.op_count_adjust(-1);
    --arms_end;
  }
  if (arm_of.empty()) {
    op("fjp", "", 0);
    code_.entries().back().label = out;
    place_label(out);
    return;
  }
  code_.adjust_depth(1);
  long long lo = arm_of.begin()->first, hi = arm_of.rbegin()->first;
  long long span = hi - lo + 1;
  long long count = static_cast<long long>(arm_of.size());
  if (span <= 3 * count + 8) {
    if (lo != 0) op(lo > 0 ? "deci" : "inci", num(lo > 0 ? lo : -lo));
    if (!(sel.ranged && sel.lo >= lo && sel.hi <= hi)) {
      // A selector that matches no label reaches ujc, the machine's case error.
      int t = temp(8) / 2, bad = code_.new_label(), good = code_.new_label();
      op("stri", num(0) + num(t), -1);
      op("lodi", num(0) + num(t), 1);
      if (span <= 64) {
        Operand all;
        all.k = Operand::kConst;
        all.type = t_empty_;
        all.set = span == 64 ? ~0ULL : ((1ULL << span) - 1);
        ldc_const(all);
        op("inn", "", -1);
      } else {
        ldc_int(0);
        op("geqi", "", -1);
        op("lodi", num(0) + num(t), 1);
        ldc_int(span);
        op("lesi", "", -1);
        op("andi", "", -1);
      }
      jump("fjp", bad, -1);
      op("lodi", num(0) + num(t), 1);
      jump("ujp", good);
      code_.place(bad);
      op("ujc");
      code_.place(good);
    }
    int table = code_.new_label();
    jump("xjp", table, -1);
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
    selector_temp = temp(8);
    op("stri", num(0) + num(selector_temp / 2), -1);
    for (auto& [v, l] : arm_of) {
      op("lodi", num(0) + num(selector_temp / 2), 1);
      ldc_int(v);
      op("neqi", "", -1);
      jump("fjp", l, -1);
    }
    op("ujc");
  }
  // The dispatch was generated after the arms; the arms move behind it.
  code_.move_to_end(arms_start, arms_end);
  place_label(out);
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
      Operand probe;
      Symbol* s = nullptr;
      if (field_of_with(t.lower, probe)) {
        next();
        r = designator_rest(probe);
      } else if ((s = lookup(t.lower)) && s->kind == SymKind::kVar) {
        next();
        r = designator_rest(variable_ident(s, t));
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
      op("stra", num(0) + num(t / 2), -1);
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

// ===================================================================== value ranges

// The key of the range a designator's value is kept under, or -1 when it is not tracked:
// integer variables of the program's blocks and function results (path 0), and all elements of
// an integer array variable together (path 1).
int Parser::range_key(const Operand& o) const {
  if (!o.root || o.path == 2) return -1;
  Var* v = o.root;
  if (v->mode != Mode::kLocal && v->mode != Mode::kResult) return -1;
  if (o.type == nullptr || o.type->kind != Kind::kInteger) return -1;
  int index = -1;
  for (size_t i = 0; i < st_.vars.size(); ++i) {
    if (&st_.vars[i] == v) index = static_cast<int>(i);
  }
  if (index < 0) return -1;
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
  (void)t;
  Var* v = s->var;
  v->used = true;
  Operand o;
  o.k = Operand::kPlace;
  o.type = v->type;
  o.variable = true;
  o.root = v;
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

Operand Parser::designator_rest(Operand o) {
  for (;;) {
    if (o.type == nullptr) o.type = t_error_;
    Position at = tok().at;
    if (is(Tok::kLBrack)) {
      next();
      do {
        if (o.type->kind != Kind::kArray) {
          if (o.type != t_error_) error(at, "only an array can be indexed");
          Operand skip = expression();
          (void)skip;
          o.type = t_error_;
          continue;
        }
        Type* a = o.type;
        long long stride = a->size / std::max(1LL, a->hi - a->lo + 1);
        // The element's address: the array's own, moved by the index.
        if (o.place.direct) {
          // Nothing is on the stack yet; a constant index keeps the access direct.
        }
        size_t before = code_.mark();
        Operand ix = expression();
        if (!compatible(a->index, ix.type)) {
          error(at, "the index's type does not match the array's index type");
        }
        if (ix.k == Operand::kConst) {
          if (ix.iv < a->lo || ix.iv > a->hi) {
            error(at, "the index " + std::to_string(ix.iv) + " is outside the array's bounds " +
                          std::to_string(a->lo) + ".." + std::to_string(a->hi));
          }
          o.place.offset += static_cast<int>((ix.iv - a->lo) * stride);
        } else {
          // The base address must come before the index's code.
          size_t after = code_.mark();
          Operand base = o;
          long long adjust = -a->lo * stride;
          bool fold = false;
          if (base.place.direct) {
            fold = base.place.offset + adjust >= 0;
            size_t m0 = code_.mark();
            base.k = Operand::kPlace;
            Place p = base.place;
            if (fold) p.offset += static_cast<int>(adjust);
            if (p.level == 0) {
              op("lao", num(p.offset), 1);
            } else {
              op("lda", num(level_diff(p.level)) + num(p.offset), 1);
            }
            // Move the address push in front of the index's code.
            std::vector<Entry>& e = code_.entries();
            Entry pushed = e[m0];
            e.erase(e.begin() + static_cast<long>(m0));
            e.insert(e.begin() + static_cast<long>(before), pushed);
            (void)after;
            o.place = {false, 0, 0};
          } else {
            fold = o.place.offset + adjust >= 0;
            if (fold) o.place.offset += static_cast<int>(adjust);
          }
          load(ix);
          if (is_byte(ix.type)) op("ord", "");
          long long lo = a->lo, hi = a->hi;
          if (!(ix.ranged && ix.lo >= lo && ix.hi <= hi)) op("chki", num(lo) + num(hi));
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
        load(o);
        op("chka", " 0 0");
        o.k = Operand::kPlace;
        o.place = {false, 0, 0};
        o.type = t->base;
      } else if (t->kind == Kind::kText || t->kind == Kind::kFile) {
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

void Parser::range_check(Type* target, Operand& v, Position at) {
  (void)at;
  if (target->kind != Kind::kSubrange) return;
  if (v.ranged && v.lo >= target->lo && v.hi <= target->hi) return;
  if (v.k == Operand::kConst) return;
  op(is_byte(target) ? "chkc" : "chki", num(target->lo) + num(target->hi));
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
      int out = code_.new_label();
      l.eof32 = false;
      jump("iorb", out, 0);
      code_.adjust_depth(-1);
      Operand r = term();
      if (host(r.type)->kind != Kind::kBoolean) {
        error(oat, "'or' needs boolean operands");
      }
      bool r32 = r.eof32;
      load_cond(r);
      code_.place(out);
      l.type = t_bool_;
      l.k = Operand::kStack;
      l.eof32 = r32;
      l.ranged = false;
      continue;
    }
    Operand r = term();
    l = binary(k, l, r, oat);
  }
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
      int out = code_.new_label();
      jump("andb", out, 0);
      code_.adjust_depth(-1);
      Operand r = factor();
      if (host(r.type)->kind != Kind::kBoolean) error(oat, "'and' needs boolean operands");
      bool r32 = r.eof32;
      load_cond(r);
      code_.place(out);
      l.type = t_bool_;
      l.k = Operand::kStack;
      l.eof32 = r32;
      l.ranged = false;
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
  o.mark = code_.mark();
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
  o.mark = code_.mark();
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
          size_t m = code_.mark();
          (void)m;
          insert_const_before(a, b);
          load(b);
          if (is_byte(b.type)) op("ord");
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

void Parser::insert_const_before(Operand& c, const Operand& later) {
  (void)later;
  ldc_const(c);
  std::vector<Entry>& e = code_.entries();
  Entry x = e.back();
  e.pop_back();
  e.insert(e.begin() + static_cast<long>(c.mark), x);
  c.k = Operand::kStack;
}

Operand Parser::binary(Tok k, Operand l, Operand r, Position at) {
  Operand out;
  out.k = Operand::kStack;
  out.mark = l.mark;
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
    if (l.k == Operand::kConst) insert_const_before(l, r);
    load(r);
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
    if (l.k == Operand::kConst) {
      convert_to_real(l, false);
      insert_const_before(l, r);
      load(r);
      convert_to_real(r, false);
    } else {
      load(r);
      if (lk == Kind::kInteger) convert_to_real(l, true);
      convert_to_real(r, false);
    }
    if (k == Tok::kSlash && !(r.k == Operand::kConst && r.rv != 0)) op("zdvr");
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
      if (l.k == Operand::kConst) insert_const_before(l, r);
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
        mod_fixup_routine_call();
      }
      out.ranged = true;
      out.lo = 0;
      out.hi = r.iv - 1;
      return out;
    }
    if (l.k == Operand::kConst) insert_const_before(l, r);
    load(r);
    if (known_nonneg(l)) {
      op("chki", " 1 32767");
      op("modi", "", -1);
    } else {
      mod_fixup_routine_call();
    }
    out.ranged = true;
    out.lo = 0;
    out.hi = 32767;
    return out;
  }
  if (l.k == Operand::kConst) insert_const_before(l, r);
  load(r);
  if (k == Tok::kDiv && !(r.k == Operand::kConst && r.iv != 0)) op("zdvi");
  op(k == Tok::kPlus    ? "addi"
     : k == Tok::kMinus ? "subi"
     : k == Tok::kStar  ? "mpyi"
                        : "divi",
     "", -1);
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
void Parser::mod_fixup_routine_call() {
  int tb = temp(8) / 2, tr = temp(8) / 2;
  op("stri", num(0) + num(tb), -1);
  op("lodi", num(0) + num(tb), 1);
  op("chki", " 1 32767");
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
  out.mark = l.mark;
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
  if (num_l && num_r && (lk == Kind::kReal || rk == Kind::kReal)) {
    if (l.k == Operand::kConst) {
      convert_to_real(l, false);
      insert_const_before(l, r);
      load(r);
      convert_to_real(r, false);
    } else {
      load(r);
      if (lk == Kind::kInteger) convert_to_real(l, true);
      convert_to_real(r, false);
    }
    letter = 'r';
  } else if (lk == Kind::kBoolean) {
    // Booleans are compared as the integers 0 and 1 (the machine refuses < and > on them).
    if (l.k == Operand::kConst) {
      l.type = t_int_;
      insert_const_before(l, r);
    }
    load(r);
    op("ord");
    letter = 'i';
  } else {
    if (l.k == Operand::kConst) insert_const_before(l, r);
    load(r);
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
  op(std::string(names[which]) + letter, suffix, -1);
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
  if (l.k == Operand::kConst)
    insert_const_before(l, r);
  else if (is_byte(l.type)) {
    // The value must be an integer below the set on the stack.
  }
  load(r);
  op("inn", "", -1);
  return out;
}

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
      range_check(t, a, aat);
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

// A file operand of a standard routine: the variable, pushed again for every operation.
struct FileRef {
  Var* var = nullptr;  // nullptr: Input or Output by key
  int key = 42;
  bool text = true;
  Type* elem = nullptr;
};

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
      size_t item_mark = code_.mark();
      Operand e = expression();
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
        int t = temp(std::max(8, f.elem->size));
        code_.insert_op(item_mark, "lda", num(0) + num(t), 1);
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
        op("flt");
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
          code_.insert_op(item_mark, "mst", " 0", 5);
          load(e);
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
        push_address(v);
        push_file(f);
        if (k == Kind::kInteger) {
          csp("rdi", -2);
        } else if (k == Kind::kReal) {
          csp("rdr", -2);
        } else if (k == Kind::kChar) {
          csp("rdc", -2);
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
  }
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
      Operand a, z;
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
        size_t before = code_.mark();
        (void)before;
        Operand i = expression();
        expect(Tok::kComma);
        Operand zz = expression();
        expect(Tok::kRParen);
        if (zz.type->kind != Kind::kArray || zz.k != Operand::kPlace) {
          error(pat, "pack needs a packed array variable");
          return;
        }
        int tz = temp(8);
        {
          Operand e = zz;
          e.path = 1;
          while (e.type->kind == Kind::kArray) e.type = e.type->base;
          note_store(e, nullptr);
        }
        push_address(zz);
        op("stra", num(0) + num(tz / 2), -1);
        op("loda", num(0) + num(tz / 2), 1);
        Type* at_ = arr.type;
        long long stride = at_->size / std::max(1LL, at_->hi - at_->lo + 1);
        push_address(arr);
        load(i);
        op("chki", num(at_->lo) + num(at_->hi));
        if (at_->lo) op(at_->lo > 0 ? "deci" : "inci", num(std::llabs(at_->lo)));
        op("ixa", num(stride), -1);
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
        {
          Operand e = arr;
          e.path = 1;
          while (e.type->kind == Kind::kArray) e.type = e.type->base;
          note_store(e, nullptr);
        }
        push_address(zz);
        op("stra", num(0) + num(tz / 2), -1);
        Type* at_ = arr.type;
        long long stride = at_->size / std::max(1LL, at_->hi - at_->lo + 1);
        push_address(arr);
        load(i);
        op("chki", num(at_->lo) + num(at_->hi));
        if (at_->lo) op(at_->lo > 0 ? "deci" : "inci", num(std::llabs(at_->lo)));
        op("ixa", num(stride), -1);
        op("loda", num(0) + num(tz / 2), 1);
        op("movi", num(zz.type->size), -2);
      }
      (void)a;
      (void)z;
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
  size_t amark = code_.mark();
  Operand a = expression();
  a.mark = amark;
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
      if (!(a.ranged && a.lo >= 0 && a.hi <= 255)) op("chki", " 0 255");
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
      if (is_byte(a.type)) {
        op("ord");
        op("chki", num(lo) + num(hi));
      } else if (host(a.type)->kind == Kind::kEnum || (hi - lo) < 65535) {
        op("chki", num(lo) + num(hi));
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
      code_.insert_op(a.mark, "lda", num(0) + num(t), 1);
      load(a);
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

}  // namespace

void parse_program(const Source& source, const std::vector<Token>& tokens, Diagnostics& diags,
                   Program& program) {
  // The first pass reports; later passes only refine the value ranges (for ISO mod without its
  // correction and index checks that cannot fail) until they agree with what they assumed.
  RangeMap hints;
  for (int pass = 0;; ++pass) {
    Program scratch;
    Diagnostics quiet(source);
    Parser p(source, tokens, pass == 0 ? diags : quiet, scratch, hints);
    p.run();
    p.finish();
    if (diags.errors()) return;
    if (p.results_ == hints) break;
    RangeMap next = p.results_;
    if (pass >= 5) {
      // Still growing: whatever changed may hold anything.
      for (auto& [key, r] : next) {
        auto it = hints.find(key);
        if (it == hints.end() || !(it->second == r)) r.full = true;
      }
    }
    hints = next;
    if (pass > 20) break;
  }
  Diagnostics quiet(source);
  Parser p(source, tokens, quiet, program, hints);
  p.run();
  p.finish();
}

}  // namespace zuvu::pc
