// The parser and generator's shared state, for the files that hold its parts: declarations,
// statements, expressions and the standard routines.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "compiler/parser.h"
#include "compiler/stmt_tree.h"
#include "compiler/tree.h"
#include "machine/stdprocs.h"

namespace zuvu::pc {

namespace detail {

// Nesting beyond this is refused, so hostile input cannot exhaust the compiler's own stack.
constexpr int kMaxNesting = 200;
constexpr int kFirstGlobalByte = 48;  // cell 6: cells 0-4 are the mark, cell 5 Input/Output
constexpr int kFirstParamByte = 40;   // cell 5 of a procedure's frame
constexpr int kStringPiece = 79;      // characters of one machine string constant (10 cells)
// The word (cell 5, byte 46) that holds the activation a goto out of routines returns to.
constexpr int kUnwindWord = 23;

// The values a variable (or all the elements of an integer array) can hold: solved by the
// analysis from every store to it (ranges.cpp), and gathered again from the generated code's
// stores to check that they hold for the program as compiled.
struct Rng {
  long long lo = 1, hi = 0;  // lo > hi: no store seen yet
  bool full = false;
  bool operator==(const Rng& o) const {
    return full == o.full && (full || (lo == o.lo && hi == o.hi));
  }
  bool empty() const { return !full && lo > hi; }
};
using RangeMap = std::map<int, Rng>;

// A value's range as the analysis computes it: not ranged, any value of its type.
struct Iv {
  bool ranged = false;
  long long lo = 0, hi = 0;
};

// A store the analysis solves for: into the range `key`, the value of `value` (nullptr: any
// value); a for loop's control variable runs from `value` to `last` and one `step` beyond.
struct RangeStore {
  int key = -1;
  const Expr* value = nullptr;
  const Expr* last = nullptr;
  int step = 0;
};

// What each tracked range depends on: for every range key, the keys and for loops (numbers)
// whose ranges the values of its stores are computed from. A range the code relies on relies
// on these in turn.
struct RangeDeps {
  std::map<int, std::vector<int>> keys, loops;
  // For every variable (var_number) stored to: the routines (ids) whose code stores to it.
  std::map<int, std::set<int>> stored_in;
};

// One instruction that pushes an address again (an empty name: none).
struct Reload {
  std::string name, args;
};

struct WithEntry {
  Type* record;
  Place place;    // direct record
  bool via_temp;  // address kept in a temporary cell
  int temp_level, temp_offset;
  const Expr* of = nullptr;  // while read: the record's designator
};

class Parser {
 public:
  Parser(const Source& src, const std::vector<Token>& toks, Diagnostics& d, Program& p,
         const RangeMap& hints)
      : src_(src),
        toks_(toks),
        diags_(d),
        prog_(p),
        code_(p.code),
        st_(p.store),
        hints_(hints),
        looks_(hints.count(kInputLookKey) > 0) {}
  RangeMap results_;
  // The analysis (ranges.cpp): the first walk collects the stores, solve_ranges() solves them.
  bool collect_ = false;
  RangeMap solve_ranges();
  static bool ranges_hold(const RangeMap& results, RangeMap& hints);
  RangeDeps range_deps() const;
  const RangeDeps* deps_ = nullptr;  // the first walk's, for the walks after it
  // After the walk whose code is kept: the ranges its left-out checks rely on, with all they
  // depend on (`deps`, from the first walk), into the program for the debug symbols.
  void note_relied_ranges(const RangeDeps& deps);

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
  void op(const std::string& name, const std::string& operands = "") { code_.op(name, operands); }
  void jump(const std::string& name, int label) { code_.op(name, "", label); }
  static std::string num(long long v) { return " " + std::to_string(v); }
  void ldc_int(long long v);
  void ldc_const(const Operand& o);
  void push_string(const std::string& text);
  void place_label(int l) {
    code_.place(l);
    last_rem_line_ = -1;  // code reached by a jump shows its line again
  }
  int temp(int bytes);
  void release_temps(int mark) { temp_top_ = mark; }

  // ---- scopes
  Symbol* lookup(const std::string& lower);
  Symbol* find(const std::string& lower);  // the same, not counted as a use
  bool mark_uses_ = true;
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
  // Conformant array parameters (conformant.cpp).
  struct BoundIds {
    Token lo, hi;
    Type* index = nullptr;
  };
  Type* conformant_schema(std::vector<BoundIds>& bounds);
  void declare_bounds(Routine* r, const Var* first, const std::vector<BoundIds>& bounds);
  std::string conformability_fault(const Type* actual, const Type* schema) const;
  void push_descriptor(const Operand& actual, const Type* schema);
  void push_conformant_bytes(const Var* v);
  void gen_conformant_index(Operand& o, Expr* step);
  void push_conformant_element(Operand& a, Operand& i, long long count);
  Type* simple_type();
  Type* record_type(bool packed);
  void field_list(Type* rec, int& offset, int variant, int depth);
  int alloc_var(Routine* r, Type* t);
  // A new variable of routine `owner`, at its frame level; the caller sets the rest.
  Var* new_var(const std::string& name, const std::string& lower, Routine* owner);
  Type* type_ident(const Token& t);
  void resolve_pointers();

  // ---- statements, read into their trees (statements.cpp, calls.cpp)
  Stmt* stmt(Stmt::K k, Position at);
  std::deque<Stmt> stmts_;
  Stmt* statement();
  void statements_until(std::vector<Stmt*>& out, Tok end1, Tok end2 = Tok::kEnd);
  Stmt* assignment_or_call();
  void assignment_value(Stmt* st, Type* t);
  Expr* condition();
  Stmt* if_stmt();
  Stmt* while_stmt();
  Stmt* repeat_stmt();
  Stmt* for_stmt();
  Stmt* case_stmt();
  Stmt* with_stmt();
  Stmt* goto_stmt();
  Stmt* std_statement(Std s, Position at);
  void write_args(Stmt* st, bool line);
  void read_args(Stmt* st, bool line);
  struct ForState {
    bool range;
    long long lo, hi;
    int loop;
  };
  bool for_const_last(const Stmt& s) const;
  ForState enter_for(Var* v, const Stmt& s);
  void leave_for(Var* v, const ForState& saved);

  // ---- their code, in order (stmt_gen.cpp)
  void rem(int line);
  void gen_statements(const std::vector<Stmt*>& list);
  void gen_statement(const Stmt& s);
  void gen_assign(const Stmt& s);
  void store(Operand& dest, const Stmt& s);
  void gen_condition(Expr* e);
  void gen_if(const Stmt& s);
  void gen_while(const Stmt& s);
  void gen_repeat(const Stmt& s);
  void gen_for(const Stmt& s);
  void gen_case(const Stmt& s);
  void case_dispatch(const Operand& sel, const std::map<long long, int>& arm_of);
  void gen_with(const Stmt& s);
  void gen_std_statement(const Stmt& st);
  void gen_write(const Stmt& st, bool line);
  void gen_read(const Stmt& st, bool line);
  void gen_pack(const Stmt& st);

  // ---- routines' entries and exits (routine_gen.cpp)
  struct RoutineCode {
    size_t start = 0;  // the entry's first record
    int frame_label = 0, depth_label = 0;
    std::vector<Var*> files;  // opened at the entry
  };
  RoutineCode gen_entry(Routine* r);
  int gen_exit(Routine* r, const RoutineCode& c);  // the frame's extent
  void far_label_returns(Routine* r, const RoutineCode& c);
  void open_component(const FileRef& f);
  void close_component_files(const Place& from, Type* t);

  // ---- expression trees: built, checked and folded as they are read (tree_build.cpp)
  Expr* node(Expr::K k, Position at, Type* t);
  Expr* const_node(const Operand& v, Position at);
  Expr* error_node(Position at);
  Operand shape(const Expr* e) const;
  Expr* parse_expression();
  Expr* parse_simple();
  Expr* parse_term();
  Expr* parse_factor();
  Expr* parse_set();
  Expr* parse_designator_rest(Expr* o);
  Expr* var_node(Symbol* s, size_t token);
  Expr* with_field(const std::string& lower, Position at);  // nullptr: no with-record's field
  bool is_with_field(const std::string& lower) const;
  Expr* parse_call(Routine* r, Position at);
  Expr* parse_routine_argument(Routine* formal);
  enum class Congruence { kSame, kHeading, kParams, kResult };
  Congruence congruence(const Routine* r, const Routine* formal);
  const char* var_argument_fault(const Expr* e) const;
  Expr* parse_std_func(Std s, Position at);
  Expr* build_binary(Tok k, Expr* l, Expr* r, Position at);
  Expr* build_short(Tok k, Expr* l, Expr* r, Position at);
  Expr* build_compare(Tok k, Expr* l, Expr* r, Position at);
  Expr* build_in(Expr* l, Expr* r, Position at);
  Operand fold_binary(Tok k, const Operand& l, const Operand& r, Position at);
  Operand fold_in(const Operand& l, const Operand& r);
  static bool compare_values(Tok k, long long a, long long b);
  std::deque<Expr> exprs_;

  // ---- their code, in evaluation order (tree_gen.cpp)
  Operand gen(Expr* e);
  Operand gen_node(Expr* e);
  Operand gen_designator(Expr* e);
  Operand gen_variable(Var* v);
  void gen_index(Operand& o, Expr* step);
  // Before field `f` of the record of type `rec` at `o` is used: its variants are active.
  // `reload` pushes the record's address again (none: it is kept in a temporary).
  void check_variant(Operand& o, const Type* rec, const Field& f, Position at,
                     const std::string& what, const Reload& reload);
  Reload reload_of(const Expr* rec) const;
  // Dynamic records with variants: the word before each holds the variant its new's tags chose.
  static constexpr int kTagWord = 2;
  static bool keeps_tags(const Type* target);
  void gen_new_tagged(const Stmt& st);
  // With the value of `pointer` on the stack: the run stops unless its record's word holds
  // `variant`.
  void check_tags(const Expr* pointer, int variant, Position at, const char* kind,
                  const std::string& what);
  const Expr* with_record_ = nullptr;  // the record of a with being generated: no use as a whole
  Operand gen_binary(Expr* e);
  Operand gen_binary_step(Operand l, Expr* e);
  Operand gen_compare(Expr* e);
  Operand gen_in(Expr* e);
  Operand gen_set(Expr* e);
  Operand gen_call(Expr* e);
  Operand gen_std(Expr* e);
  void check_read_value(const Operand& v, int t);
  void push_file_for(const FileRef& f, FileUse use);
  static bool may_call(const Expr* e);
  static Iv set_members(const Operand& o);
  bool in_real_domain(const Operand& a, bool positive) const;
  void real_check(RealCheck kind, Position at, const char* what);
  void gen_routine_argument(Expr* e);
  void push_const(Operand& o);
  void load(Operand& o);
  void load_cond_value(Operand& o);  // a boolean for a jump: eof's 32 is fine there
  void push_address(Operand& o);
  void apply_pending(Place& p);
  // After a store to `d` (generated as `dest`): with undefined marks, a variant part whose tag
  // it is becomes undefined.
  void tag_stored(const Expr* d, const Operand& dest);
  void convert_to_real(Operand& o, bool below_top);
  // `what`: the variable or parameter the value goes to, as a run-time error names it.
  void range_check(Type* target, Operand& value, Position at, const std::string& what);
  // The source as written from token `first` up to token `last` (not included), on first's line.
  std::string source_text(long first, size_t last) const;
  // Notes what the check instruction just emitted checks.
  void note_check(Position at, const char* kind, Type* type, long long lo, long long hi,
                  std::string what = {}) {
    code_.note_check(at.line, at.column, CheckNote{kind, type, lo, hi, std::move(what)});
  }
  bool compatible(Type* a, Type* b);
  bool assignable(Type* target, Operand& value, Position at);
  void refuse_wide_set(const Operand& v);
  Operand make_int(long long v) {
    Operand o;
    o.k = Operand::kConst;
    o.type = t_int_;
    o.iv = v;
    o.ranged = true;
    o.lo = o.hi = v;
    return o;
  }
  long long fold16(long long v, Position at) {
    if (v < -32768 || v > 32767) {
      error(at, "integer overflow in a constant expression (the machine's integers are 16-bit)");
      return 0;
    }
    return v;
  }
  int level_diff(int level) const { return cur_->level - level; }
  bool known_nonneg(const Operand& o) const { return o.ranged && o.lo >= 0; }
  void mod_fixup_routine_call(Position at);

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
  std::map<int, std::pair<long long, Position>> labels_set_at_;  // code label -> label, place
  std::vector<std::pair<Type*, Position>> pending_pointers_;
  const RangeMap& hints_;
  mutable std::map<const Var*, int> var_index_;
  // Input looked at: whether the program does (found by an earlier walk), the byte that says
  // whether input^ holds a character now, and the key under which a walk reports looks.
  static constexpr int kInputKey = 40;
  static constexpr int kLookedByte = 44;
  static constexpr int kInputLookKey = -2;
  // The first walk's finding that function r needs its result flag (Routine::result_flag).
  static int result_flag_key(const Routine* r) { return -1000 - r->id; }
  bool looks_ = false;
  void look_at_input();
  void forget_look();
  int range_key(const Operand& o) const;
  void note_store(const Operand& dest, const Operand* value, const Expr* tree = nullptr,
                  const Expr* last = nullptr, int step = 0);
  void note_element_stores(Operand a);
  void push_element_address(Operand& a, Operand& i, long long count);
  void apply_hint(Operand& o) const;
  std::vector<RangeStore> stores_;
  const RangeMap* solving_ = nullptr;
  int key_of(Var* root, int path, Type* type) const;
  Iv hint_range(Var* root, int path, Type* type, Iv before) const;
  Iv range_of(const Expr* e);
  Iv binary_range(const Expr* e, Iv l, bool l_const);
  Iv designator_range(const Expr* e);
  Iv store_range(const RangeStore& s);
  static Iv abs_sqr_range(Std s, Iv a);
  static Iv int_range(Tok k, Iv l, bool l_const, Iv r, bool r_const, long long rv);
  void keys_read(const Expr* e, std::vector<int>& out) const;
  // The keys and for loops whose ranges give e's range (as range_of and the generator take
  // them).
  void ranges_read(const Expr* e, std::vector<int>& keys, std::vector<int>& loops) const;
  // A check or correction was left out because of the range of the value `e` computes. Every
  // site that leaves one out on a range calls it, so that the debug symbols hold the range and a
  // debugger refuses to set a value outside it.
  void rely_on(const Expr* e);
  std::set<int> relied_keys_, relied_loops_;
  // The for loops with constant bounds, by number: the control variable's values while the
  // body (code addresses from..to) runs.
  struct ForLoop {
    Var* var;
    const Routine* routine;
    long long lo, hi;
    int from, to;
  };
  std::vector<ForLoop> for_loops_;
  // Whether the control variable `v` of a loop in routine `r` keeps the loop's values while its
  // body runs; the facts of the first walk (deps_) once there are some.
  bool sound_loop(const Var* v, const Routine* r) const;
  bool sound_range(const Expr* x) const;
  std::map<int, std::set<int>> stored_in_;  // the first walk's RangeDeps::stored_in
  int var_number(const Var* v) const;
  int frame_top_ = 0;
  std::vector<Token> heading_files_;
  std::vector<Routine*> forwards_;
  std::map<Routine*, Scope*> r_scope_;
  std::map<Routine*, int> r_frame_top_;
  std::vector<std::map<long long, int>> outer_labels_;
  // Where a goto within its block may go: a label set on a statement of a statement sequence
  // that contains the goto, or on a statement that contains it. Sequences are numbered as they
  // open; a labelled statement outside any sequence (a loop's body, a case arm) has none.
  std::vector<int> sequence_outer_;  // for each sequence, the one around it (-1: none)
  int open_sequence_ = -1;           // the innermost sequence open where the parser is
  int member_of_ = -1;               // the sequence the next statement read belongs to
  std::map<int, int> label_in_;      // code label -> the sequence of its statement, or -1
  std::vector<int> labelled_;        // code labels of the statements being read
  // Gotos to labels of the block not yet set: code label -> each goto's place and innermost
  // sequence.
  std::map<int, std::vector<std::pair<Position, int>>> pending_gotos_;
  bool sequence_within(int inner, int outer) const;
  void label_set(int label, long long number);
  void goto_local(int label, long long number, Position at);
  void note_threat(Var* v, Position at);
  Position o_at_;

 public:
  void finish();

 private:
  void push_file(const struct FileRef& f);
  bool file_arg(struct FileRef& f, bool& consumed, Expr** value = nullptr);
  bool one_file_arg(struct FileRef& f, Position at, bool required);
  void csp(const char* name);
  void formal_routine(Routine* r, int cell_offset);
  int trampoline(int cells);
  int std_wrapper(int which);
  std::map<int, int> trampolines_;
  std::map<int, int> wrappers_;
  int zero_label_ = 0;
  void copy_text(Operand& d, int ta);
  Type *t_int_, *t_real_, *t_bool_, *t_char_, *t_text_, *t_nil_, *t_empty_, *t_error_;
};

// The parameter cells a conformant array takes: its address and a descriptor.
int conformant_cells(const Type* t);
bool equivalent_schemas(const Type* a, const Type* b);

}  // namespace detail
}  // namespace zuvu::pc
