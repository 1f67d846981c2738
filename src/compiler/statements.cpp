// Statements, read into their trees (stmt_tree.h): names resolved, types checked and every
// diagnostic reported as each node is built. stmt_gen.cpp generates their code.
#include <algorithm>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// Reads statements parted by semicolons up to an end token and leaves that token for the caller.
// Since an empty statement is one too, "a; end" adds two nodes to `out`. The list gets a sequence
// number of its own, by which the goto checks tell where a label stands.
void Parser::statements_until(std::vector<Stmt*>& out, Tok end1, Tok end2) {
  // Puts the enclosing sequence back on each way out, the error return included.
  struct Close {
    int& open;
    int outer;
    ~Close() { open = outer; }
  } close{open_sequence_, open_sequence_};
  // A sequence's number is its index in sequence_outer_, and the element there names the sequence
  // around it. Nothing is removed when a sequence closes, because sequence_within may still follow
  // these links for a goto that waits for its label.
  open_sequence_ = static_cast<int>(sequence_outer_.size());
  sequence_outer_.push_back(close.outer);
  for (;;) {
    // Set anew for each statement, since statement() clears it on reading.
    member_of_ = open_sequence_;
    out.push_back(statement());
    if (accept(Tok::kSemi)) continue;
    if (is(end1) || is(end2) || is(Tok::kEnd)) return;
    error(tok().at, "expected ';' or " + token_name(end1) + ", found " + describe(tok()));
    // Recover at the next statement boundary.
    skip_to({Tok::kSemi, end1, end2, Tok::kEnd_});
    if (accept(Tok::kSemi)) continue;
    return;
  }
}

// Reads one statement with its label, if any, and leaves the token after it. A statement that
// cannot be read still gives a kEmpty node, so callers can store the result without a test for
// null.
Stmt* Parser::statement() {
  Depth d(*this);
  if (!d.ok) {
    skip_to({});
    return stmt(Stmt::kEmpty, tok().at);
  }
  int label = -1;
  const int sequence = member_of_;
  // Only a direct member of a sequence may see the number. The body of an if or a loop finds -1
  // here unless a new sequence is opened for it, and label_set treats a label there as closed to
  // earlier gotos.
  member_of_ = -1;
  if (is(Tok::kInteger) && ahead().kind == Tok::kColon) {
    long long n = tok().int_value;
    auto it = labels_.find(n);
    if (it == labels_.end()) {
      error(tok().at, "label " + std::to_string(n) + " is not declared in this block");
    } else {
      if (labels_placed_[n]) error(tok().at, "label " + std::to_string(n) + " is set twice");
      labels_placed_[n] = true;
      label = it->second;
      labels_set_at_[label] = {n, tok().at};
      // Must be stored before label_set runs, which reads it to judge the gotos that are waiting.
      label_in_[label] = sequence;
      label_set(label, n);
    }
    next();
    next();
  }
  // While the statement is being read its label stays on this stack, which is how goto_local lets
  // a goto inside the statement go back to its start.
  if (label >= 0) labelled_.push_back(label);
  struct Unlabel {
    std::vector<int>& labelled;
    bool on;
    ~Unlabel() {
      if (on) labelled.pop_back();
    }
  } unlabel{labelled_, label >= 0};
  Position at = tok().at;
  bool record = true;
  Stmt* s = nullptr;
  switch (tok().kind) {
    case Tok::kBegin:
      s = stmt(Stmt::kCompound, at);
      next();
      statements_until(s->body, Tok::kEnd_);
      expect(Tok::kEnd_, "'end'");
      break;
    case Tok::kIf: s = if_stmt(); break;
    case Tok::kWhile: s = while_stmt(); break;
    case Tok::kRepeat: s = repeat_stmt(); break;
    case Tok::kFor: s = for_stmt(); break;
    case Tok::kCase: s = case_stmt(); break;
    case Tok::kWith: s = with_stmt(); break;
    case Tok::kGoto: s = goto_stmt(); break;
    case Tok::kIdent: s = assignment_or_call(); break;
    case Tok::kSemi:
    case Tok::kEnd_:
    case Tok::kUntil:
    case Tok::kElse:  // empty
      record = false;
      s = stmt(Stmt::kEmpty, at);
      break;
    default:
      error(tok().at, "expected a statement, found " + describe(tok()));
      skip_to({Tok::kSemi, Tok::kEnd_, Tok::kUntil, Tok::kElse});
      s = stmt(Stmt::kEmpty, at);
      break;
  }
  s->at = at;
  s->record = record;
  s->label = label;
  return s;
}

// An identifier starts an assignment, a procedure call or a standard procedure's statement, and
// the kind of name it resolves to decides which. The node begins as kAssign and is changed to
// kCall or kEmpty where needed.
Stmt* Parser::assignment_or_call() {
  const Token& t = tok();
  Stmt* st = stmt(Stmt::kAssign, t.at);
  st->rem_line = t.at.line;
  // Skips to where the statement can end and makes the node empty, so that reading goes on after
  // an error already reported.
  auto refuse = [&]() {
    skip_to({Tok::kSemi, Tok::kEnd_, Tok::kElse, Tok::kUntil});
    st->k = Stmt::kEmpty;
    return st;
  };
  // Fields of the open with statements are tried before the symbol table, so a field hides a
  // variable of the same name.
  if (Expr* f = with_field(t.lower, t.at)) {
    next();
    st->dest = parse_designator_rest(f);
    expect(Tok::kAssign);
    assignment_value(st, st->dest->type);
    return st;
  }
  Symbol* s = lookup(t.lower);
  if (!s) {
    error(t.at, "'" + t.text + "' is not declared");
    return refuse();
  }
  if (s->kind == SymKind::kStandard) {
    next();
    Stmt* call = std_statement(static_cast<Std>(s->standard), t.at);
    call->rem_line = st->rem_line;
    return call;
  }
  // The token after a routine's name decides: ':=' makes it the assignment of a function's result,
  // anything else a call.
  if (s->kind == SymKind::kRoutine) {
    Routine* r = s->routine;
    if (ahead().kind == Tok::kAssign) {
      // Assignment of a function's result, from its own body or a routine inside it.
      bool inside = false;
      // Walks outwards from the current routine, so a routine nested in r may also assign r's
      // result.
      for (Routine* x = cur_; x; x = x->parent) inside |= x == r;
      if (!r->function || !inside) {
        error(t.at, "'" + t.text + "' is not a variable");
        return refuse();
      }
      next();
      next();
      r->result_assigned = true;
      // The node names the routine and is given no dest; assigns() in result_paths.cpp knows a
      // result assignment by that pair.
      st->routine = r;
      assignment_value(st, r->result);
      return st;
    }
    next();
    if (r->function) {
      error(t.at, "'" + t.text + "' is a function: its result must be used");
      return refuse();
    }
    st->k = Stmt::kCall;
    st->call = parse_call(r, t.at);
    return st;
  }
  if (s->kind != SymKind::kVar) {
    error(t.at, "'" + t.text + "' is not a variable or a procedure");
    return refuse();
  }
  size_t name = pos_;
  next();
  st->dest = parse_designator_rest(var_node(s, name));
  Var* root = st->dest->root;
  // The root is the variable that the whole designator belongs to, so the two checks here see a
  // change to a part of it as well.
  note_threat(root, t.at);
  // Covers only loops of the variable's own routine. An assignment from a nested routine is
  // recorded by note_threat and reported when for_stmt meets the variable.
  if (root && root->for_control && root->owner == cur_) {
    error(t.at, "the control variable '" + t.text + "' of a running for loop cannot be assigned");
  }
  if (s->var->bound) error(t.at, "the bound identifier '" + t.text + "' cannot be assigned");
  if (!is(Tok::kAssign)) {
    error(tok().at, "expected ':=', found " + describe(tok()));
    skip_to({Tok::kSemi, Tok::kEnd_, Tok::kElse, Tok::kUntil});
    st->ok = false;
    return st;
  }
  next();
  assignment_value(st, st->dest->type);
  st->tag_marks = prog_.undefined_marks;
  return st;
}

// The value that follows, assigned to a variable of type `t`.
void Parser::assignment_value(Stmt* st, Type* t) {
  // A wrong type is reported but the expression is still read, so the parser ends up behind the
  // whole statement either way.
  Position at = tok().at;
  st->target = t;
  st->value_at = at;
  if (t->kind == Kind::kText || t->kind == Kind::kFile) {
    error(at, "a file cannot be assigned");
  } else if (contains_file(t)) {
    error(at, "a record or array that holds a file cannot be assigned");
  }
  st->value = parse_expression();
  Operand v = shape(st->value);
  if (!assignable(t, v, at)) st->ok = false;
}

// The expression of if, while or until.
Expr* Parser::condition() {
  o_at_ = tok().at;
  Expr* c = parse_expression();
  // An expression of type t_error_ passes without a message here.
  if (host(c->type)->kind != Kind::kBoolean && c->type != t_error_) {
    error(o_at_, "a condition must be boolean, not " + type_name(c->type));
  }
  return c;
}

// An else goes to the nearest if, because the inner statement() call gets to accept it first. The
// body holds two statements with an else and one without, and assigns() in result_paths.cpp relies
// on that size.
Stmt* Parser::if_stmt() {
  Stmt* s = stmt(Stmt::kIf, tok().at);
  s->rem_line = tok().at.line;
  next();
  s->cond = condition();
  expect(Tok::kThen);
  s->body.push_back(statement());
  if (accept(Tok::kElse)) s->body.push_back(statement());
  return s;
}

Stmt* Parser::while_stmt() {
  Stmt* s = stmt(Stmt::kWhile, tok().at);
  s->rem_line = tok().at.line;
  next();
  s->cond = condition();
  expect(Tok::kDo);
  s->body.push_back(statement());
  return s;
}

Stmt* Parser::repeat_stmt() {
  Stmt* s = stmt(Stmt::kRepeat, tok().at);
  next();
  statements_until(s->body, Tok::kUntil);
  Position at = tok().at;
  expect(Tok::kUntil, "'until'");
  // The condition stands after 'until', so the line recorded is that one and not the line of
  // 'repeat'.
  s->rem_line = at.line;
  s->cond = condition();
  return s;
}

// Looks for the label in this block first, then outwards through the enclosing ones. Only a label
// of this block goes through goto_local; one found further out makes a far goto that needs an
// unwind label in the owner's code.
Stmt* Parser::goto_stmt() {
  Stmt* s = stmt(Stmt::kGoto, tok().at);
  s->rem_line = tok().at.line;
  next();
  // Stays false until the label is found, so each error return leaves the node marked as bad.
  s->ok = false;
  if (!is(Tok::kInteger)) {
    expect(Tok::kInteger, "a label number");
    return s;
  }
  long long n = tok().int_value;
  Position at = tok().at;
  next();
  auto it = labels_.find(n);
  if (it != labels_.end()) {
    s->target_label = it->second;
    s->ok = true;
    goto_local(it->second, n, at);
    return s;
  }
  // A label of an enclosing block: outer_labels_[k] holds the labels of the routine at level
  // k - 1, whose activation the static links lead to.
  Routine* owner = cur_->parent;
  for (int k = static_cast<int>(outer_labels_.size()) - 1; k >= 1 && owner; --k) {
    const auto& outer = outer_labels_[static_cast<size_t>(k)];
    if (auto o = outer.find(n); o != outer.end()) {
      s->target_label = o->second;
      s->far = level_diff(owner->level);
      // try_emplace keeps the unwind label that an earlier goto to the same target made, so they
      // share one piece of code from far_label_returns.
      s->unwind_label = owner->far_labels.try_emplace(o->second, code_.new_label()).first->second;
      s->ok = true;
      return s;
    }
    owner = owner->parent;
  }
  error(at, "label " + std::to_string(n) + " is not declared");
  return s;
}

namespace {

std::string goto_into(long long number) {
  return "a goto cannot enter a structured statement from outside it (label " +
         std::to_string(number) + " is set inside one)";
}

}  // namespace

// Whether sequence `outer` is `inner` or one around it.
bool Parser::sequence_within(int inner, int outer) const {
  // Follows the links outwards from `inner`. If 2 lies in 1 and 1 in 0, asking for 2 within 0
  // visits 2, 1, 0 and succeeds, while 0 within 2 leaves the chain and fails. A negative `inner`
  // is within nothing.
  for (int s = inner; s >= 0; s = sequence_outer_[static_cast<size_t>(s)]) {
    if (s == outer) return true;
  }
  return false;
}

// A goto to label `label` of this block, at `at`: one to a label already set is judged now,
// one to a label set later when its statement is read.
void Parser::goto_local(int label, long long number, Position at) {
  auto set = label_in_.find(label);
  if (set == label_in_.end()) {
    // The sequence of the goto is kept with its position, because by the time the label is set
    // another one may be open.
    pending_gotos_[label].push_back({at, open_sequence_});
    return;
  }
  // Two cases are allowed: the goto lies inside the labelled statement itself, or the label marks
  // a member of a sequence that is open around the goto.
  bool reaches = std::find(labelled_.begin(), labelled_.end(), label) != labelled_.end() ||
                 (set->second >= 0 && sequence_within(open_sequence_, set->second));
  if (!reaches) error(at, goto_into(number));
}

// Label `label` is set on the statement about to be read: the gotos that came before it.
void Parser::label_set(int label, long long number) {
  auto waiting = pending_gotos_.find(label);
  if (waiting == pending_gotos_.end()) return;
  int sequence = label_in_[label];
  for (const auto& [at, inner] : waiting->second) {
    // A negative sequence means the label stands on something like the branch of an if. Any goto
    // read before it lies outside that statement and is refused.
    if (sequence < 0 || !sequence_within(inner, sequence)) error(at, goto_into(number));
  }
  pending_gotos_.erase(waiting);
}

// A statement of the current routine may change `v`: if that is not v's own routine, v can be
// no for loop's control variable.
void Parser::note_threat(Var* v, Position at) {
  // Only the first threat is kept; one is enough for for_stmt to refuse the variable and to name
  // the routine and line.
  if (!v || v->owner == cur_ || v->threat_by) return;
  v->threat_by = cur_;
  v->threat_at = at;
}

// Checks the control variable, reads both bounds, and only then marks the variable as running for
// the time the body is read. Most errors on the variable keep it, so that the bounds and body are
// still checked against it.
Stmt* Parser::for_stmt() {
  Stmt* s = stmt(Stmt::kFor, tok().at);
  s->rem_line = tok().at.line;
  next();
  Position at = tok().at;
  s->value_at = at;
  Var* v = nullptr;
  if (is(Tok::kIdent)) {
    Symbol* sym = lookup(tok().lower);
    if (is_with_field(tok().lower) || !sym || sym->kind != SymKind::kVar) {
      error(at, "the control variable must be a variable declared in this block");
    } else {
      v = sym->var;
      if (v->mode == Mode::kRef) {
        error(at, "the control variable '" + v->name + "' cannot be a var parameter");
      } else if (v->owner != cur_ || v->mode != Mode::kLocal || v->bound) {
        error(at,
              "the control variable '" + v->name + "' must be declared in this block's var part");
      } else if (v->threat_by) {
        error(at, "the control variable '" + v->name + "' may be changed by '" +
                      v->threat_by->name + "' (line " + std::to_string(v->threat_at.line) +
                      "), a routine declared in this block");
      } else if (!is_ordinal(v->type)) {
        error(at, "the control variable must be of an ordinal type");
        // The bounds checks below need an ordinal type, so this variable is dropped and the loop
        // takes the short way out for a missing one.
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
    s->ok = false;
    // The body is read even without a usable control variable, so that its own errors and labels
    // are still seen.
    s->body.push_back(statement());
    return s;
  }
  v->used = true;
  s->var = v;
  Type* vt = v->type;
  s->first = parse_expression();
  if (accept(Tok::kDownto)) {
    s->down = true;
  } else {
    expect(Tok::kTo, "'to' or 'downto'");
  }
  s->last = parse_expression();
  expect(Tok::kDo);
  if (!compatible(vt, s->first->type) || !compatible(vt, s->last->type)) {
    error(at, "the for loop's bounds must be of the control variable's type");
    s->ok = false;
    s->body.push_back(statement());
    return s;
  }
  bool down = s->down;
  const Operand& first = s->first->value;
  const Operand& last = s->last->value;
  bool const_first = s->first->is_const(), const_last = for_const_last(*s);
  if (const_first) {
    long long vlo, vhi;
    ordinal_bounds(vt, vlo, vhi);
    if (first.iv < vlo || first.iv > vhi) {
      // A loop known never to run may start outside the type: for a variable of 1..10, "11 to 5"
      // passes since 11 > 5, but "11 to 20" is an error.
      if (!(const_last && (down ? first.iv < last.iv : first.iv > last.iv))) {
        error(at, "the initial value is outside the control variable's type");
      }
    }
  }
  // Comes after both bounds are parsed, so a bound that reads the variable sees its state from
  // before the loop. The returns above need no leave_for because nothing has been changed yet.
  ForState saved = enter_for(v, *s);
  // Checks in the body may rely on the control variable's range while it runs.
  if (v->for_range) {
    s->loop = static_cast<int>(for_loops_.size());
    for_loops_.push_back({v, cur_, v->for_lo, v->for_hi, 0, 0});
  }
  v->for_loop = s->loop;
  s->body.push_back(statement());
  leave_for(v, saved);
  return s;
}

// Whether a for loop's final value is a constant the control variable can step past.
bool Parser::for_const_last(const Stmt& s) const {
  // The limit is that of the host type, and a final value equal to it does not count. For a
  // boolean variable "to true" gives false, as 1 < 1 fails.
  if (!s.last->is_const()) return false;
  long long tlo, thi;
  ordinal_bounds(host(s.var->type), tlo, thi);
  return s.down ? s.last->value.iv > tlo : s.last->value.iv < thi;
}

// The control variable's state while its loop's body runs, for the checks that it is not
// assigned and for the ranges its reads have.
Parser::ForState Parser::enter_for(Var* v, const Stmt& s) {
  // Both "1 to 10" and "10 downto 1" give lo 1 and hi 10. The two bounds mean something only while
  // for_range is true, which takes constants at both ends and the consent of sound_loop.
  ForState saved{v->for_range, v->for_lo, v->for_hi, v->for_loop};
  v->for_control = true;
  v->for_range = s.first->is_const() && for_const_last(s) && sound_loop(v, cur_);
  v->for_lo = s.down ? s.last->value.iv : s.first->value.iv;
  v->for_hi = s.down ? s.first->value.iv : s.last->value.iv;
  return saved;
}

void Parser::leave_for(Var* v, const ForState& saved) {
  // Cleared and not restored, as ForState does not carry it; a loop entered with the flag already
  // set has had an error from for_stmt.
  v->for_control = false;
  v->for_range = saved.range;
  v->for_lo = saved.lo;
  v->for_hi = saved.hi;
  v->for_loop = saved.loop;
}

Stmt* Parser::case_stmt() {
  Stmt* s = stmt(Stmt::kCase, tok().at);
  s->rem_line = tok().at.line;
  Position at = tok().at;
  next();
  o_at_ = tok().at;
  s->cond = parse_expression();
  expect(Tok::kOf);
  Type* sel = s->cond->type;
  if (!is_ordinal(sel)) {
    if (sel != t_error_) error(at, "the case selector must be of an ordinal type");
    // The labels are then checked against integer, so the arms can still be read; ok stays false
    // for the statement.
    sel = t_int_;
    s->ok = false;
  }
  // Shared by all arms, so a label repeated in a later arm is found too. A refused label is not
  // added to its arm.
  std::map<long long, bool> seen;
  while (!is(Tok::kEnd_) && !is(Tok::kEnd)) {
    CaseArm arm;
    do {
      Position cat = tok().at;
      Operand c;
      constant(c);
      if (!compatible(sel, c.type)) {
        error(cat, "the case label's type does not match the selector's");
      } else if (seen.count(c.iv)) {
        error(cat, "the case label " + std::to_string(c.iv) + " occurs twice");
      } else {
        seen[c.iv] = true;
        arm.labels.push_back(c.iv);
      }
      if (accept(Tok::kDotDot)) error(cat, "a range of case labels is not ISO Pascal");
    } while (accept(Tok::kComma));
    expect(Tok::kColon);
    arm.body = statement();
    // The last arm falls through to the end.
    arm.last = !is(Tok::kSemi) || ahead().kind == Tok::kEnd_;
    s->arms.push_back(arm);
    // After a semicolon the loop test looks for 'end', which lets the last arm carry one.
    if (!accept(Tok::kSemi)) break;
  }
  expect(Tok::kEnd_, "'end' of the case statement");
  return s;
}

Stmt* Parser::with_stmt() {
  Stmt* s = stmt(Stmt::kWith, tok().at);
  s->rem_line = tok().at.line;
  next();
  // The number of open entries before this statement, to which the end cuts back however many
  // records were added.
  size_t n = with_.size();
  do {
    Position at = tok().at;
    Expr* r = nullptr;
    if (is(Tok::kIdent)) {
      Token t = tok();
      Symbol* sym = nullptr;
      if (Expr* f = with_field(t.lower, t.at)) {
        next();
        r = parse_designator_rest(f);
      } else if ((sym = lookup(t.lower)) && sym->kind == SymKind::kVar) {
        size_t name = pos_;
        next();
        r = parse_designator_rest(var_node(sym, name));
      } else {
        error(at, "a record variable is needed after 'with'");
        next();
      }
    } else {
      expect(Tok::kIdent, "a record variable");
    }
    // In a do loop this goes on to the test for a comma, so the records after a faulty one are
    // still read.
    if (r == nullptr) continue;
    s->records.push_back(r);
    if (r->type->kind != Kind::kRecord) {
      if (r->type != t_error_)
        error(at, "'with' needs a record variable, not " + type_name(r->type));
      continue;
    }
    // Opened at once, before the next record is read: in "with a, b" the name b may be a field of
    // a. What is not a record stays in s->records but opens no fields.
    with_.push_back(WithEntry{r->type, Place{}, false, 0, 0, r});
  } while (accept(Tok::kComma));
  expect(Tok::kDo);
  s->body.push_back(statement());
  with_.resize(n);
  return s;
}

}  // namespace zuvu::pc::detail
