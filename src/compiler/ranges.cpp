// The value-range analysis: a pass of its own over the stores the first walk found, each with
// the tree of the value it stores. The ranges are solved to a fixed point with a work list (a
// range that keeps growing is widened to the whole integer range, so the solution is reached in
// time linear in the stores), then the code is generated under them. What the generated code
// stores is checked against what it was generated under; a range that does not hold is widened
// and the code generated again, so a check is dropped only where the ranges are proved.
#include <algorithm>

#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

namespace {

constexpr int kWidenAfter = 4;  // growths of one range before it is taken as any integer
// Evaluations of one store before it is taken to store any integer: with it, every tree is
// walked a bounded number of times, however many of the ranges it reads change.
constexpr int kEvaluations = 12;

Iv any() {
  return Iv{};
}

Iv exactly(long long lo, long long hi) {
  Iv r;
  r.ranged = true;
  r.lo = lo;
  r.hi = hi;
  return r;
}

bool fits(long long lo, long long hi) {
  return lo >= -32768 && hi <= 32767;
}

}  // namespace

// Records a store of `value` (nullptr: a value the compiler cannot see) into `dest`; `tree` is
// the value's expression for the analysis (a for loop: `tree` to `last`, one step beyond).
void Parser::note_store(const Operand& dest, const Operand* value, const Expr* tree,
                        const Expr* last, int step) {
  if (collect_ && dest.root) stored_in_[var_number(dest.root)].insert(cur_->id);
  int key = range_key(dest);
  if (key < 0) return;
  if (collect_) stores_.push_back(RangeStore{key, tree, last, step});
  Rng& r = results_[key];
  if (r.full) return;
  if (!value || !value->ranged) {
    r.full = true;
    return;
  }
  if (value->lo > value->hi) return;  // a value from a variable nothing has stored to yet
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
  const RangeMap& ranges = solving_ ? *solving_ : hints_;
  auto it = ranges.find(key);
  // Nothing stores to it: it holds whatever its declared type allows.
  if (it == ranges.end() || it->second.full) return;
  o.ranged = true;
  o.lo = it->second.lo;
  o.hi = it->second.hi;
}

int Parser::key_of(Var* root, int path, Type* type) const {
  Operand o;
  o.root = root;
  o.path = path;
  o.type = type;
  return range_key(o);
}

Iv Parser::hint_range(Var* root, int path, Type* type, Iv before) const {
  Operand o;
  o.root = root;
  o.path = path;
  o.type = type;
  o.ranged = before.ranged;
  o.lo = before.lo;
  o.hi = before.hi;
  apply_hint(o);
  return Iv{o.ranged, o.lo, o.hi};
}

// The range the generator gives the value of `e` under the ranges being solved: the same
// rules as its code (tree_gen.cpp), without emitting anything.
Iv Parser::range_of(const Expr* e) {
  switch (e->k) {
    case Expr::kConst: return Iv{e->value.ranged, e->value.lo, e->value.hi};
    case Expr::kVar:
    case Expr::kWithField:
    case Expr::kIndex:
    case Expr::kField:
    case Expr::kDeref: return designator_range(e);
    case Expr::kCall: {
      Routine* r = e->routine;
      if (r->function && r->result_var && !r->formal) {
        return hint_range(r->result_var, 0, r->result, any());
      }
      return any();
    }
    case Expr::kStd:
      if ((e->std == fAbs || e->std == fSqr) && host(e->type)->kind == Kind::kInteger) {
        return abs_sqr_range(e->std, range_of(e->a));
      }
      if (e->std == fOrd) {
        Iv a = range_of(e->a);
        if (is_byte(e->a->type) && !a.ranged) return exactly(0, 255);
        return a;
      }
      return any();
    case Expr::kBinary: {
      // Left-nested chains without recursion, as their code is generated.
      std::vector<const Expr*> chain;
      const Expr* x = e;
      while (x->k == Expr::kBinary) {
        chain.push_back(x);
        x = x->a;
      }
      Iv l = range_of(x);
      bool l_const = x->is_const();
      for (size_t i = chain.size(); i-- > 0;) {
        l = binary_range(chain[i], l, l_const);
        l_const = false;
      }
      return l;
    }
    default: return any();
  }
}

Iv Parser::binary_range(const Expr* e, Iv l, bool l_const) {
  if (e->shortcut || e->type != t_int_) return any();
  const Expr* re = e->b;
  return int_range(e->op, l, l_const, range_of(re), re->is_const(), re->value.iv);
}

// The range of an integer operation's result (the generator's and the analysis' one rule):
// `l_const` says the left operand is a constant (its range is its value), `r_const` that the
// right one is the constant `rv`.
Iv Parser::int_range(Tok k, Iv l, bool l_const, Iv r, bool r_const, long long rv) {
  if (r_const && (k == Tok::kPlus || k == Tok::kMinus)) {
    long long c = k == Tok::kPlus ? rv : -rv;
    if (l.ranged && fits(l.lo + c, l.hi + c)) return exactly(l.lo + c, l.hi + c);
    return any();
  }
  if (l_const && k == Tok::kPlus) {
    if (r.ranged && fits(r.lo + l.lo, r.hi + l.lo)) return exactly(r.lo + l.lo, r.hi + l.lo);
    return any();
  }
  // (Not narrower for a dividend below the divisor: a counter taken mod n would then grow by
  // one each round of the analysis and be widened to any integer.)
  if (k == Tok::kMod) return r_const ? exactly(0, rv - 1) : exactly(0, 32767);
  // div truncates towards zero: monotone in the dividend for a positive divisor.
  if (k == Tok::kDiv && l.ranged && r_const && rv > 0) return exactly(l.lo / rv, l.hi / rv);
  if (k == Tok::kMinus && l.ranged && r.ranged && fits(l.lo - r.hi, l.hi - r.lo)) {
    return exactly(l.lo - r.hi, l.hi - r.lo);
  }
  if (k == Tok::kStar && l.ranged && r.ranged) {
    long long c[4] = {l.lo * r.lo, l.lo * r.hi, l.hi * r.lo, l.hi * r.hi};
    long long lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
    if (fits(lo, hi)) return exactly(lo, hi);
    return any();
  }
  if (k == Tok::kPlus && l.ranged && r.ranged && fits(l.lo + r.lo, l.hi + r.hi)) {
    return exactly(l.lo + r.lo, l.hi + r.hi);
  }
  return any();
}

Iv Parser::designator_range(const Expr* e) {
  std::vector<const Expr*> chain;
  const Expr* x = e;
  while (x->k == Expr::kIndex || x->k == Expr::kField || x->k == Expr::kDeref) {
    chain.push_back(x);
    x = x->a;
  }
  Iv o;
  Var* root = nullptr;
  Type* type = x->type;
  int path = 0;
  bool for_control = x->for_control;
  if (x->k == Expr::kVar) {
    Var* v = x->var;
    root = v;
    type = v->type;
    if (x->for_control && sound_range(x)) {
      o = exactly(x->for_lo, x->for_hi);
    } else if (v->type->kind == Kind::kSubrange) {
      o = exactly(v->type->lo, v->type->hi);
    } else if (is_byte(v->type)) {
      o = exactly(0, host(v->type)->kind == Kind::kBoolean ? 1 : 255);
    } else if (host(v->type)->kind == Kind::kEnum) {
      o = exactly(0, static_cast<long long>(host(v->type)->names.size()) - 1);
    } else if (!x->for_control) {
      o = hint_range(v, 0, v->type, o);
    }
  } else if (x->k != Expr::kWithField) {
    o = range_of(x);
  }
  for (size_t i = chain.size(); i-- > 0;) {
    const Expr* s = chain[i];
    if (s->type == t_error_ || type == t_error_) {
      type = t_error_;
      continue;
    }
    type = s->type;
    if (s->k == Expr::kIndex) {
      if (path == 0) path = 1;
    } else {
      o.ranged = false;
      path = 2;
    }
  }
  if (type == nullptr) return any();
  if (type->kind == Kind::kSubrange) {
    o = exactly(type->lo, type->hi);
  } else if (!(root && for_control)) {
    if (type != (root ? root->type : nullptr)) o.ranged = false;
  }
  if (path == 1 && type->kind == Kind::kInteger) o = hint_range(root, 1, type, any());
  return o;
}

// The range of abs(a) or sqr(a) for an integer a in range `a`.
Iv Parser::abs_sqr_range(Std s, Iv a) {
  bool known = a.ranged && a.lo <= a.hi && a.lo > -32768;
  if (s == fAbs) {
    if (!known) return exactly(0, 32767);
    long long lo = a.lo >= 0 ? a.lo : a.hi <= 0 ? -a.hi : 0;
    return exactly(lo, std::max(-a.lo, a.hi));
  }
  if (!known) return any();
  long long lo = a.lo >= 0 ? a.lo * a.lo : a.hi <= 0 ? a.hi * a.hi : 0;
  long long hi = std::max(a.lo * a.lo, a.hi * a.hi);
  return fits(lo, hi) ? exactly(lo, hi) : any();
}

// Every range key read by the trees of a store, for the work list.
void Parser::keys_read(const Expr* e, std::vector<int>& out) const {
  std::vector<const Expr*> todo{e};
  while (!todo.empty()) {
    const Expr* x = todo.back();
    todo.pop_back();
    if (!x) continue;
    if (x->designator && x->root) {
      int k = key_of(x->root, x->path, x->type);
      if (k >= 0) out.push_back(k);
    }
    if (x->k == Expr::kCall && x->routine->result_var) {
      int k = key_of(x->routine->result_var, 0, x->routine->result);
      if (k >= 0) out.push_back(k);
    }
    todo.push_back(x->a);
    todo.push_back(x->b);
    for (const Expr* a : x->args) todo.push_back(a);
  }
}

void Parser::ranges_read(const Expr* e, std::vector<int>& keys, std::vector<int>& loops) const {
  std::vector<const Expr*> todo{e};
  while (!todo.empty()) {
    const Expr* x = todo.back();
    todo.pop_back();
    if (!x) continue;
    switch (x->k) {
      case Expr::kVar:
        if (x->for_control) {
          // A running loop's control variable: its range is the loop's; none without one.
          if (sound_range(x)) loops.push_back(x->for_loop);
          break;
        }
        [[fallthrough]];
      case Expr::kIndex:
      case Expr::kField:
      case Expr::kDeref:
        if (x->root) {
          int k = key_of(x->root, x->path, x->type);
          if (k >= 0) keys.push_back(k);
        }
        break;
      case Expr::kCall:
        if (x->routine->result_var) {
          int k = key_of(x->routine->result_var, 0, x->routine->result);
          if (k >= 0) keys.push_back(k);
        }
        break;
      case Expr::kStd:
        if (x->std == fAbs || x->std == fSqr || x->std == fOrd || x->std == fSucc ||
            x->std == fPred)
          todo.push_back(x->a);
        break;
      case Expr::kBinary:
        todo.push_back(x->a);
        todo.push_back(x->b);
        break;
      case Expr::kSet:  // a constructor's members
        for (const Expr* a : x->args) todo.push_back(a);
        break;
      default: break;
    }
  }
}

void Parser::rely_on(const Expr* e) {
  std::vector<int> keys, loops;
  ranges_read(e, keys, loops);
  relied_keys_.insert(keys.begin(), keys.end());
  relied_loops_.insert(loops.begin(), loops.end());
}

// A procedure the loop's body calls, or an activation of its routine that the body starts, can
// store to a control variable that the routine does not own; so can one that the first walk saw
// storing to it. ISO forbids such a threat, but the ranges must hold without that rule.
bool Parser::sound_loop(const Var* v, const Routine* r) const {
  if (v->owner != r) return false;
  const std::map<int, std::set<int>>& stored = deps_ ? deps_->stored_in : stored_in_;
  auto it = stored.find(var_number(v));
  if (it == stored.end()) return true;
  return std::all_of(it->second.begin(), it->second.end(), [r](int id) { return id == r->id; });
}

// A running loop's control variable read in `x`: whether its range is the loop's. The first
// walk's trees were read before all the stores were seen.
bool Parser::sound_range(const Expr* x) const {
  if (!x->for_range || x->for_loop < 0 || static_cast<size_t>(x->for_loop) >= for_loops_.size())
    return false;
  const ForLoop& f = for_loops_[static_cast<size_t>(x->for_loop)];
  return sound_loop(f.var, f.routine);
}

RangeDeps Parser::range_deps() const {
  RangeDeps d;
  d.stored_in = stored_in_;
  for (const RangeStore& s : stores_) {
    std::vector<int>& keys = d.keys[s.key];
    std::vector<int>& loops = d.loops[s.key];
    ranges_read(s.value, keys, loops);
    ranges_read(s.last, keys, loops);
  }
  return d;
}

void Parser::note_relied_ranges(const RangeDeps& deps) {
  // Everything a relied-on range was computed from is relied on too.
  std::set<int> keys = relied_keys_, loops = relied_loops_;
  std::vector<int> todo(keys.begin(), keys.end());
  while (!todo.empty()) {
    int k = todo.back();
    todo.pop_back();
    if (auto it = deps.keys.find(k); it != deps.keys.end()) {
      for (int d : it->second) {
        if (keys.insert(d).second) todo.push_back(d);
      }
    }
    if (auto it = deps.loops.find(k); it != deps.loops.end()) {
      loops.insert(it->second.begin(), it->second.end());
    }
  }
  for (int k : keys) {
    auto it = hints_.find(k);
    if (k < 0 || it == hints_.end() || it->second.full || it->second.empty()) continue;
    const Rng& r = it->second;
    if (r.lo <= -32768 && r.hi >= 32767) continue;  // no narrower than any integer
    prog_.relied.push_back(
        ReliedRange{&st_.vars[static_cast<size_t>(k / 2)], k % 2 == 1, r.lo, r.hi, -1, -1});
  }
  for (int n : loops) {
    if (n < 0 || static_cast<size_t>(n) >= for_loops_.size()) continue;
    const ForLoop& f = for_loops_[static_cast<size_t>(n)];
    long long lo, hi;
    ordinal_bounds(f.var->type, lo, hi);
    if (f.lo > f.hi || (f.lo <= lo && f.hi >= hi)) continue;  // a body that never runs, or any
    prog_.relied.push_back(ReliedRange{f.var, false, f.lo, f.hi, f.from, f.to});
  }
}

// The values one store can put into its variable under the ranges being solved.
Iv Parser::store_range(const RangeStore& s) {
  if (!s.value) return any();
  if (!s.last) return range_of(s.value);
  Iv first = range_of(s.value), last = range_of(s.last);
  if (!first.ranged || !last.ranged || first.lo > first.hi || last.lo > last.hi) return any();
  long long lo = std::min(first.lo, last.lo) - (s.step < 0 ? 1 : 0);
  long long hi = std::max(first.hi, last.hi) + (s.step > 0 ? 1 : 0);
  if (!fits(lo, hi)) return any();
  return exactly(lo, hi);
}

RangeMap Parser::solve_ranges() {
  RangeMap ranges;
  solving_ = &ranges;
  std::map<int, std::vector<size_t>> readers;  // key -> stores whose value reads it
  std::map<int, int> growths;
  for (size_t i = 0; i < stores_.size(); ++i) {
    ranges[stores_[i].key];  // stored to: nothing yet
    std::vector<int> keys;
    keys_read(stores_[i].value, keys);
    keys_read(stores_[i].last, keys);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (int k : keys) readers[k].push_back(i);
  }
  std::vector<size_t> work;
  std::vector<bool> queued(stores_.size(), true);
  std::vector<int> evaluations(stores_.size(), 0);
  for (size_t i = stores_.size(); i-- > 0;) work.push_back(i);
  auto grow = [&](int key, Iv v) {
    Rng& r = ranges[key];
    if (r.full || (v.ranged && v.lo > v.hi)) return;
    if (!v.ranged) {
      r.full = true;
    } else if (r.empty()) {
      r.lo = v.lo;
      r.hi = v.hi;
    } else if (v.lo < r.lo || v.hi > r.hi) {
      r.lo = std::min(r.lo, v.lo);
      r.hi = std::max(r.hi, v.hi);
      if (++growths[key] > kWidenAfter) r.full = true;
    } else {
      return;
    }
    for (size_t reader : readers[key]) {
      if (!queued[reader]) {
        queued[reader] = true;
        work.push_back(reader);
      }
    }
  };
  for (;;) {
    while (!work.empty()) {
      size_t i = work.back();
      work.pop_back();
      queued[i] = false;
      grow(stores_[i].key, ++evaluations[i] > kEvaluations ? any() : store_range(stores_[i]));
    }
    // A variable whose stores only pass along its own or other unset values may still hold its
    // undefined first value (or one a debugger gave it): any value of its type.
    bool widened = false;
    for (auto& [key, r] : ranges) {
      if (key >= 0 && r.empty()) {
        grow(key, any());
        widened = true;
      }
    }
    if (!widened) break;
  }
  solving_ = nullptr;
  return ranges;
}

// Whether everything the code stores lies in the ranges it was generated under; the ranges that
// do not hold become any integer.
bool Parser::ranges_hold(const RangeMap& results, RangeMap& hints) {
  bool hold = true;
  for (const auto& [key, r] : results) {
    if (key < 0 || r.empty()) continue;
    auto it = hints.find(key);
    if (it == hints.end() || it->second.full) continue;
    if (r.full || r.lo < it->second.lo || r.hi > it->second.hi) {
      it->second.full = true;
      hold = false;
    }
  }
  return hold;
}

}  // namespace zuvu::pc::detail
