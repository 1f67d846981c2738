// Random Pascal programs for the differential run against Free Pascal (tests/gen/run.sh).
//   pasgen SEED [--no FEATURE]...     one program on standard output, the same for the same seed
// Every program is well defined ISO Pascal that neither compiler may stop: every integer stays
// within 16 bits by construction (each expression carries the interval of its values and every
// store is fitted into the interval of its target's type), divisors are never zero, mod's right
// operand is positive, indices and case selectors are within their bounds, every variable is
// set before it is read, functions called inside expressions change nothing (so the order of
// evaluation cannot show), loops run a bounded number of times and the total work is bounded.
// A feature that a compiler is known to get wrong can be left out with --no FEATURE (the names
// are in kFeatures).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Features that --no leaves out.
const char* const kFeatures[] = {"reals",  "sets",      "pointers",      "with",
                                 "case",   "records",   "enums",         "recursion",
                                 "nested", "varparams", "negative-zero", "constant-relational",
                                 "gotos",  "files"};
constexpr int kFeatureCount = sizeof kFeatures / sizeof kFeatures[0];
bool disabled[kFeatureCount];

bool on(const char* feature) {
  for (int i = 0; i < kFeatureCount; ++i)
    if (std::strcmp(kFeatures[i], feature) == 0) return !disabled[i];
  std::abort();
}

// splitmix64: the same sequence for a seed on every platform and library.
struct Rng {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % uint64_t(hi - lo + 1)); }
  bool chance(int percent) { return range(1, 100) <= percent; }
};
Rng rng;

std::string str(long v) {
  return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v);
}

// Types. The ordinal ones (and real) carry the interval every variable of the type holds.
enum Kind { kInt, kBool, kChar, kEnum, kReal, kSet, kArray, kRecord, kPtr };
struct Type {
  Kind kind = kInt;
  std::string name;  // how declarations refer to it
  long lo = 0, hi = 0;
  int index = -1, elem = -1;                        // array
  std::vector<std::pair<std::string, int>> fields;  // record
  int target = -1;                                  // pointer
  std::vector<std::string> consts;                  // enumeration
};
std::vector<Type> types;

Type mk(Kind kind, std::string name, long lo = 0, long hi = 0) {
  Type t;
  t.kind = kind;
  t.name = std::move(name);
  t.lo = lo;
  t.hi = hi;
  return t;
}
int t_int, t_bool, t_char, t_real, t_set, t_node, t_pnode, t_pint;
constexpr long kIntBound = 1000;  // what a variable of type integer holds
constexpr double kRealBound = 1000;

int add_type(Type t) {
  types.push_back(std::move(t));
  return static_cast<int>(types.size()) - 1;
}

// Does a value of type t hold a component of kind k (through arrays and records)?
bool reaches(int t, Kind k) {
  const Type& ty = types[t];
  if (ty.kind == k) return true;
  if (ty.kind == kArray) return reaches(ty.elem, k);
  if (ty.kind == kRecord)
    for (auto& f : ty.fields)
      if (reaches(f.second, k)) return true;
  if (ty.kind == kPtr && t == t_pint) return k == kInt;
  return false;
}

// Variables and the routines' scopes.
struct Var {
  std::string name;
  int type;
  bool writable;               // by ordinary statements
  bool integer_exact = false;  // of type integer itself (may go to a VAR integer parameter)
};
struct Routine {
  std::string name;
  bool function = false, pure = false, recursive = false;
  int result = -1;
  std::vector<Var> params;  // recursive routines: the first is the depth
  std::vector<bool> var_param;
  long cost = 1;  // work of one call
  int depth = 0;  // what callers pass for the depth
  int self_calls = 0;
};
std::vector<Routine> routines;  // completed, callable
struct Frame {
  std::vector<Var> vars;
  int routine = -1;  // -1: the main program
  bool pure = false;
  std::vector<std::string> counters;  // loop counters free for while/repeat
  std::vector<std::string> controls;  // for control variables free
  std::vector<int> callable;          // routines this body may call
  // Labels of enclosing blocks that a goto in this body may leave for: each prefixes the last
  // statement of its block, before which nothing is left undone that the output depends on.
  std::vector<std::string> far_labels;
};
std::vector<Frame> frames;
std::vector<Var> active;  // for control variables in use and fields opened by with

std::string out;
int indent = 0;
void line(const std::string& s) {
  out.append(static_cast<size_t>(indent) * 2, ' ');
  out += s;
  out += '\n';
}

// Expressions: their text and, for ordinals and reals, the interval of their values.
struct Expr {
  std::string text;
  long lo = 0, hi = 0;
  double rlo = 0, rhi = 0;
  bool real = false;  // of type real (a variable's or a result's), not an integer or a literal
};
// fpc gives an integer with a real literal, and a literal alone, the smallest floating type
// that holds the literal (single for 0.5), and computes in it; with the variable rz (0.0) the
// operation is one of reals as the machine's.
std::string as_real(const Expr& e) {
  return e.real ? e.text : "(" + e.text + " + rz)";
}
long maxabs(const Expr& e) {
  return std::max(std::labs(e.lo), std::labs(e.hi));
}
constexpr long kSafe = 30000;

Expr int_expr(int depth);
bool varies(const std::string& text);
Expr real_expr(int depth);
Expr bool_expr(int depth);
Expr ordinal_expr(int t, int depth);
std::string set_expr(int depth);

// The variables a body can read, or write, in scope order.
std::vector<Var> visible(bool for_write) {
  std::vector<Var> v;
  const Frame& here = frames.back();
  for (size_t f = 0; f < frames.size(); ++f) {
    bool own = f + 1 == frames.size();
    for (const Var& var : frames[f].vars) {
      if (for_write && (!var.writable || (here.pure && !own))) continue;
      v.push_back(var);
    }
  }
  for (const Var& var : active)
    if (!for_write || var.writable) v.push_back(var);
  return v;
}

Expr fit(Expr e, long lo, long hi);

// A reference to a component of kind k of some variable: name, indices, fields, ^.
struct Ref {
  std::string text;
  int type = -1;
  bool integer_exact = false;
};
Ref component(const Var& var, Kind k, int depth) {
  Ref r{var.name, var.type, var.integer_exact};
  while (types[r.type].kind != k || (k == kInt && types[r.type].kind == kPtr)) {
    const Type& t = types[r.type];
    if (t.kind == kArray) {
      const Type& ix = types[t.index];
      r.text += "[" + fit(ordinal_expr(t.index, depth + 1), ix.lo, ix.hi).text + "]";
      r.type = t.elem;
    } else if (t.kind == kRecord) {
      std::vector<int> fits;
      for (size_t i = 0; i < t.fields.size(); ++i)
        if (reaches(t.fields[i].second, k)) fits.push_back(static_cast<int>(i));
      const auto& f = t.fields[static_cast<size_t>(fits[rng.next() % fits.size()])];
      r.text += "." + f.first;
      r.type = f.second;
    } else if (t.kind == kPtr) {
      r.text += "^";
      r.type = t.target;
    } else {
      break;
    }
    r.integer_exact = r.type == t_int;
  }
  return r;
}

// A random reference to storage of kind k (exact type t when t >= 0); false if there is none.
bool pick_ref(Kind k, int t, bool for_write, int depth, Ref* ref) {
  if (depth > 6) return false;
  std::vector<Var> vars = visible(for_write);
  std::vector<Var> fits;
  for (const Var& v : vars) {
    bool ok = t >= 0 ? (v.type == t || (types[v.type].kind != k && reaches(v.type, k)))
                     : reaches(v.type, k);
    if (ok) fits.push_back(v);
  }
  for (int tries = 0; tries < 4 && !fits.empty(); ++tries) {
    Ref r = component(fits[rng.next() % fits.size()], k, depth);
    if (t < 0 || r.type == t) {
      *ref = r;
      return true;
    }
  }
  return false;
}

Expr constant_int() {
  long v = rng.chance(70) ? rng.range(-9, 20) : rng.range(-300, 300);
  return {str(v), v, v};
}

// Fits an ordinal expression of an integer-like interval into lo..hi.
Expr fit(Expr e, long lo, long hi) {
  if (e.lo >= lo && e.hi <= hi) return e;
  // fpc folds x mod 1 to a constant of x's type and then finds it out of that type's range.
  if (lo == hi) return {str(lo), lo, hi};
  long n = hi - lo + 1;
  if (lo == -hi && hi > 0 && rng.chance(40)) {
    long k = (maxabs(e) + hi - 1) / hi + 1;
    return {"(" + e.text + ") div " + std::to_string(k), lo, hi};
  }
  std::string t = "(" + e.text + ") mod " + std::to_string(n);
  if (lo != 0) t = str(lo) + " + " + t;
  return {"(" + t + ")", lo, hi};
}

bool call_args(const Routine& r, int depth, bool recursive_self, std::string* args);

// A call of a pure function returning type t, if one is callable.
bool function_call(int t, int depth, Expr* e) {
  std::vector<int> fits;
  for (int i : frames.back().callable)
    if (routines[static_cast<size_t>(i)].pure && routines[static_cast<size_t>(i)].result == t)
      fits.push_back(i);
  if (fits.empty() || depth > 2) return false;
  const Routine& r = routines[static_cast<size_t>(fits[rng.next() % fits.size()])];
  std::string args;
  if (!call_args(r, depth + 1, false, &args)) return false;
  e->text = r.name + args;
  e->lo = types[t].lo;
  e->hi = types[t].hi;
  e->rlo = -kRealBound;
  e->rhi = kRealBound;
  e->real = t == t_real;
  return true;
}

Expr int_leaf(int depth) {
  Ref r;
  Expr e;
  int pick = rng.range(0, 9);
  if (pick < 3) return constant_int();
  // fpc computes with a subrange of non-negative values (and with ord) as unsigned, and then
  // stops or refuses a negative intermediate; + 0 makes it a signed integer.
  if (pick < 7 && pick_ref(kInt, -1, false, depth, &r)) {
    const Type& t = types[static_cast<size_t>(r.type)];
    if (r.type != t_int && t.lo >= 0) r.text = "(" + r.text + " + 0)";
    return {r.text, t.lo, t.hi};
  }
  if (pick == 7 && function_call(t_int, depth, &e)) return e;
  if (pick == 8 && on("reals") && depth < 3) {
    Expr x = real_expr(depth + 1);
    if (std::fabs(x.rlo) < 20000 && std::fabs(x.rhi) < 20000) {
      bool rounded = rng.chance(50);
      return {std::string(rounded ? "round(" : "trunc(") + as_real(x) + ")",
              static_cast<long>(std::floor(x.rlo)) - 1, static_cast<long>(std::ceil(x.rhi)) + 1};
    }
  }
  if (pick == 9 && depth < 3) {
    int t = rng.chance(50) ? t_char : t_bool;
    Expr x = ordinal_expr(t, depth + 1);
    return {"(ord(" + x.text + ") + 0)", x.lo, x.hi};
  }
  return constant_int();
}

Expr nonzero_divisor(int depth) {
  if (rng.chance(50)) {
    long v = rng.range(1, 12) * (rng.chance(30) ? -1 : 1);
    return {str(v), v, v};
  }
  Expr x = int_expr(depth + 1);
  if (maxabs(x) > kSafe) x = fit(x, -kIntBound, kIntBound);
  long m = maxabs(x) + 1;
  if (rng.chance(30)) return {"(-(abs(" + x.text + ") + 1))", -m, -1};
  return {"(abs(" + x.text + ") + 1)", 1, m};
}

Expr int_expr(int depth) {
  if (depth >= 4 || rng.chance(25)) return int_leaf(depth);
  Expr a = int_expr(depth + 1);
  switch (rng.range(0, 9)) {
    case 0:
    case 1:
    case 2: {
      Expr b = int_expr(depth + 1);
      bool plus = rng.chance(50);
      long lo = plus ? a.lo + b.lo : a.lo - b.hi, hi = plus ? a.hi + b.hi : a.hi - b.lo;
      if (std::max(std::labs(lo), std::labs(hi)) > kSafe) return a;
      return {"(" + a.text + (plus ? " + " : " - ") + b.text + ")", lo, hi};
    }
    case 3: {
      Expr b = int_expr(depth + 1);
      long c[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
      long lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
      if (std::max(std::labs(lo), std::labs(hi)) > kSafe) return a;
      return {"(" + a.text + ") * (" + b.text + ")", lo, hi};
    }
    case 4: {
      Expr d = nonzero_divisor(depth);
      long q = maxabs(a) / std::min(std::labs(d.lo), std::labs(d.hi));
      long lo = -q, hi = q;
      if (a.lo >= 0 && d.lo > 0) lo = 0;
      if (a.lo >= 0 && d.hi < 0) hi = 0;
      return {"(" + a.text + ") div " + d.text, lo, hi};
    }
    case 5: {
      long k = rng.range(2, 12);
      Expr d = rng.chance(60) ? Expr{std::to_string(k), k, k} : fit(int_expr(depth + 1), 2, 9);
      return {"(" + a.text + ") mod (" + d.text + ")", 0, d.hi - 1};
    }
    case 6: return {"(-(" + a.text + "))", -a.hi, -a.lo};
    case 7: {
      long lo = a.lo >= 0 ? a.lo : (a.hi <= 0 ? -a.hi : 0);
      return {"abs(" + a.text + ")", lo, maxabs(a)};
    }
    case 8: {
      long m = maxabs(a);
      if (m > 180) return a;
      return {"sqr(" + a.text + ")", 0, m * m};
    }
    default: {
      // fpc takes succ and pred of a negative constant for an unsigned value, and checks the
      // result against the subrange of a variable (the host type's operation, as written here).
      if (!varies(a.text)) return a;
      bool up = rng.chance(50);
      long lo = up ? a.lo + 1 : a.lo - 1, hi = up ? a.hi + 1 : a.hi - 1;
      return {std::string(up ? "succ(" : "pred(") + a.text + " + 0)", lo, hi};
    }
  }
}

const char* relational() {
  static const char* const ops[] = {"=", "<>", "<", "<=", ">", ">="};
  return ops[rng.range(0, 5)];
}

// A comparison. Without constant-relational, a left operand that a compiler can fold is moved
// to the right (the operator mirrored), and two such operands make a plain constant.
Expr relation(const std::string& a, std::string op, const std::string& b) {
  if (!on("constant-relational") && !varies(a)) {
    if (!varies(b)) return {rng.chance(50) ? "true" : "false", 0, 1};
    static const char* const mirror[][2] = {{"<", ">"}, {">", "<"}, {"<=", ">="}, {">=", "<="}};
    for (auto& m : mirror)
      if (op == m[0]) {
        op = m[1];
        break;
      }
    return {"(" + b + ") " + op + " (" + a + ")", 0, 1};
  }
  return {"(" + a + ") " + op + " (" + b + ")", 0, 1};
}

Expr bool_expr(int depth) {
  Ref r;
  Expr e;
  int pick = depth >= 3 ? rng.range(0, 3) : rng.range(0, 11);
  switch (pick) {
    case 0: return {rng.chance(50) ? "true" : "false", 0, 1};
    case 1:
      if (pick_ref(kBool, -1, false, depth, &r)) return {r.text, 0, 1};
      [[fallthrough]];
    case 2:
    case 3:
    case 4: {
      Expr a = int_expr(depth + 1), b = int_expr(depth + 1);
      return relation(a.text, relational(), b.text);
    }
    case 5: return {"odd(" + int_expr(depth + 1).text + ")", 0, 1};
    case 6: return {"not (" + bool_expr(depth + 1).text + ")", 0, 1};
    case 7:
    case 8: {
      Expr a = bool_expr(depth + 1), b = bool_expr(depth + 1);
      const char* op = rng.chance(40) ? " and " : rng.chance(60) ? " or " : relational();
      if (op[0] != ' ') return relation(a.text, op, b.text);
      return {"(" + a.text + ")" + op + "(" + b.text + ")", 0, 1};
    }
    case 9:
      if (on("sets")) {
        Expr x = fit(int_expr(depth + 1), 0, 63);
        if (rng.chance(25)) {
          static const char* const ops[] = {"=", "<>", "<=", ">="};
          return relation(set_expr(depth + 1), ops[rng.range(0, 3)], set_expr(depth + 1));
        }
        std::string set = set_expr(depth + 1);
        if (!on("constant-relational") && (!varies(x.text) || !varies(set)))
          return {rng.chance(50) ? "true" : "false", 0, 1};
        return {"(" + x.text + ") in (" + set + ")", 0, 1};
      }
      [[fallthrough]];
    case 10: {
      int t = rng.chance(50) ? t_char : t_int;
      for (const Type& ty : types)
        if (ty.kind == kEnum && on("enums") && rng.chance(50))
          t = static_cast<int>(&ty - &types[0]);
      if (t == t_int && on("reals")) {
        return relation(real_expr(depth + 1).text, relational(), real_expr(depth + 1).text);
      }
      Expr a = ordinal_expr(t, depth + 1), b = ordinal_expr(t, depth + 1);
      return relation(a.text, relational(), b.text);
    }
    default:
      if (function_call(t_bool, depth, &e)) return e;
      return {rng.chance(50) ? "true" : "false", 0, 1};
  }
}

std::string char_literal(long c) {
  return "'" + std::string(1, static_cast<char>(c)) + "'";
}

Expr char_expr(int depth) {
  Ref r;
  Expr e;
  switch (depth >= 3 ? rng.range(0, 1) : rng.range(0, 4)) {
    case 0: {
      long c = rng.range('a', 'z');
      return {char_literal(c), c, c};
    }
    case 1:
      if (pick_ref(kChar, -1, false, depth, &r))
        return {r.text, types[r.type].lo, types[r.type].hi};
      return {"'q'", 'q', 'q'};
    case 2: {
      Expr x = fit(int_expr(depth + 1), 0, 25);
      return {"chr(ord('a') + " + x.text + ")", 'a' + x.lo, 'a' + x.hi};
    }
    case 3: {
      Expr x = char_expr(depth + 1);
      if (std::isalpha(static_cast<unsigned char>(x.text[0])) && x.text.compare(0, 4, "chr(") != 0)
        x.text = "chr(ord(" + x.text + "))";  // the host type, as for integers
      bool up = rng.chance(50);
      if (up) return {"succ(" + x.text + ")", x.lo + 1, x.hi + 1};
      return {"pred(" + x.text + ")", x.lo - 1, x.hi - 1};
    }
    default:
      if (function_call(t_char, depth, &e)) return e;
      return {"'z'", 'z', 'z'};
  }
}

Expr enum_expr(int t, int depth) {
  const Type& ty = types[static_cast<size_t>(t)];
  Ref r;
  int pick = depth >= 3 ? 0 : rng.range(0, 3);
  if (pick == 1 && pick_ref(kEnum, t, false, depth, &r)) return {r.text, ty.lo, ty.hi};
  if (pick >= 2) {
    Expr x = enum_expr(t, depth + 1);
    if (x.hi < ty.hi && rng.chance(50)) return {"succ(" + x.text + ")", x.lo + 1, x.hi + 1};
    if (x.lo > ty.lo) return {"pred(" + x.text + ")", x.lo - 1, x.hi - 1};
  }
  long v = rng.range(static_cast<int>(ty.lo), static_cast<int>(ty.hi));
  return {ty.consts[static_cast<size_t>(v)], v, v};
}

// An expression of ordinal type t (an integer subrange, integer, char, boolean, enumeration).
Expr ordinal_expr(int t, int depth) {
  switch (types[static_cast<size_t>(t)].kind) {
    case kInt: return int_expr(depth);
    case kBool: return bool_expr(depth);
    case kChar: return char_expr(depth);
    default: return enum_expr(t, depth);
  }
}

// An ordinal expression fitted into the values of type t.
Expr fitted(int t, int depth) {
  const Type& ty = types[static_cast<size_t>(t)];
  Expr e = ordinal_expr(t, depth);
  if (e.lo >= ty.lo && e.hi <= ty.hi) return e;
  if (ty.kind == kInt) return fit(e, ty.lo, ty.hi);
  if (ty.kind == kChar) {
    Expr o = fit({"ord(" + e.text + ")", e.lo, e.hi}, ty.lo, ty.hi);
    return {"chr(" + o.text + ")", ty.lo, ty.hi};
  }
  return enum_expr(t, 3);  // enumerations are kept in range when built
}

// Without negative-zero, no constant that the compiler could fold to -0.0: no 0.0, and
// negations, products and quotients only of operands that vary. In expressions only literals
// that single precision holds (fpc folds and computes others in more precision than the
// machine's reals); values that it does not hold (inexact) are stored as they are.
std::string real_literal(bool inexact = false) {
  static const char* const lits[] = {"0.5",    "1.25",  "2.0",   "3.75", "10.0", "1.5e2",
                                     "2.5e-1", "7.125", "100.0", "0.0",  "0.1",  "0.3"};
  if (inexact) return lits[rng.range(0, 11)];
  return lits[rng.range(0, on("negative-zero") ? 9 : 8)];
}

Expr real_expr(int depth) {
  if (depth >= 4 || rng.chance(30)) {
    Ref r;
    Expr e;
    switch (rng.range(0, 3)) {
      case 0: {
        std::string t = real_literal();
        double v = std::atof(t.c_str());
        return {t, 0, 0, v, v, false};
      }
      case 1:
        if (pick_ref(kReal, -1, false, depth, &r))
          return {r.text, 0, 0, -kRealBound, kRealBound, true};
        [[fallthrough]];
      case 2: {
        Expr x = int_expr(depth + 1);
        return {x.text, 0, 0, double(x.lo), double(x.hi)};
      }
      default:
        if (function_call(t_real, depth, &e)) return e;
        return {"1.0", 0, 0, 1, 1, true};
    }
  }
  Expr a = real_expr(depth + 1);
  if (!on("negative-zero") && !varies(a.text)) return a;
  // Two integers would be added or multiplied as integers, beyond 16 bits.
  if (!a.real) {
    a.text = as_real(a);
    a.real = true;
  }
  auto big = [](double lo, double hi) { return std::max(std::fabs(lo), std::fabs(hi)) > 1e6; };
  switch (rng.range(0, 6)) {
    case 0:
    case 1: {
      Expr b = real_expr(depth + 1);
      bool plus = rng.chance(50);
      double lo = plus ? a.rlo + b.rlo : a.rlo - b.rhi, hi = plus ? a.rhi + b.rhi : a.rhi - b.rlo;
      if (big(lo, hi)) return a;
      return {"(" + a.text + (plus ? " + " : " - ") + b.text + ")", 0, 0, lo, hi, a.real || b.real};
    }
    case 2: {
      Expr b = real_expr(depth + 1);
      double c[4] = {a.rlo * b.rlo, a.rlo * b.rhi, a.rhi * b.rlo, a.rhi * b.rhi};
      double lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
      if (big(lo, hi)) return a;
      return {"(" + a.text + ") * (" + b.text + ")", 0, 0, lo, hi, a.real || b.real};
    }
    case 3: {
      Expr b = real_expr(depth + 1);
      double m = std::max(std::fabs(a.rlo), std::fabs(a.rhi)) / 0.5;
      return {"(" + a.text + ") / (abs(" + b.text + ") + 0.5)", 0, 0, -m, m, true};
    }
    case 4: {
      double m = std::max(std::fabs(a.rlo), std::fabs(a.rhi));
      return {"sqrt(abs(" + a.text + "))", 0, 0, 0, std::sqrt(m) + 1, true};
    }
    case 5: return {"(-(" + a.text + "))", 0, 0, -a.rhi, -a.rlo, a.real};
    default: {
      double m = std::max(std::fabs(a.rlo), std::fabs(a.rhi));
      return {"abs(" + a.text + ")", 0, 0, 0, m, a.real};
    }
  }
}

Expr real_fitted(int depth) {
  Expr e = real_expr(depth);
  double m = std::max(std::fabs(e.rlo), std::fabs(e.rhi));
  if (m <= kRealBound) return e;
  long k = 1;
  while (m / double(k) > kRealBound) k *= 2;
  return {"(" + e.text + ") / " + std::to_string(k), 0, 0, -kRealBound, kRealBound, true};
}

// Does the text of an expression name a variable or a user's function (so that no compiler
// can fold it)? Standard names, operators and enumeration constants (tNcK) do not.
bool varies(const std::string& text) {
  static const char* const fixed[] = {"mod", "div", "abs", "sqr",   "succ",  "pred",
                                      "ord", "chr", "odd", "trunc", "round", "not",
                                      "and", "or",  "in",  "true",  "false", "sqrt"};
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '\'') {
      i = text.find('\'', i + 1) + 1;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      // Digits after a letter belong to its name; others (and "e" exponents) are skipped here.
      ++i;
      if (std::isdigit(static_cast<unsigned char>(c)))
        while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
    std::string name = text.substr(i, end - i);
    i = end;
    bool known = false;
    for (const char* f : fixed) known = known || name == f;
    bool enum_const = name[0] == 't' && name.find('c') != std::string::npos;
    if (!known && !enum_const) return true;
  }
  return false;
}

// An element of a set constructor that the compiler cannot fold. fpc gives a constructor the
// type of its first element and range-checks the others against it, so each is made an integer
// (+ 0) whatever subrange it comes from.
std::string varying_element(int depth) {
  for (int tries = 0; tries < 3; ++tries) {
    Expr e = fit(int_expr(depth), 0, 63);
    if (varies(e.text)) return "(" + e.text + ") + 0";
  }
  return "";
}

std::string set_expr(int depth) {
  Ref r;
  if (depth < 3 && rng.chance(35)) {
    static const char* const ops[] = {" + ", " - ", " * "};
    return "((" + set_expr(depth + 1) + ")" + ops[rng.range(0, 2)] + "(" + set_expr(depth + 1) +
           "))";
  }
  if (rng.chance(40) && pick_ref(kSet, -1, false, depth, &r)) return r.text;
  // fpc refuses constant elements that overlap, ranges after single elements that vary, and
  // ranges with one constant bound; so the constant elements are distinct and come first, then
  // the ranges that vary, then the single elements that vary.
  std::vector<bool> used(64);
  std::vector<std::string> constant, ranges, varying;
  for (int i = rng.range(0, 4); i > 0; --i) {
    if (rng.chance(40)) {
      std::string e = varying_element(depth + 2);
      if (e.empty()) continue;
      if (rng.chance(30)) {
        std::string b = varying_element(depth + 2);
        if (!b.empty()) {
          ranges.push_back(e + ".." + b);
          continue;
        }
      }
      varying.push_back(e);
      continue;
    }
    int a = rng.range(0, 63), b = rng.chance(30) ? std::min(63, a + rng.range(0, 9)) : a;
    bool clash = false;
    for (int k = a; k <= b; ++k) clash = clash || used[static_cast<size_t>(k)];
    if (clash) continue;
    for (int k = a; k <= b; ++k) used[static_cast<size_t>(k)] = true;
    constant.push_back(std::to_string(a) + (b > a ? ".." + std::to_string(b) : ""));
  }
  std::string s;
  constant.insert(constant.end(), ranges.begin(), ranges.end());
  constant.insert(constant.end(), varying.begin(), varying.end());
  for (const std::string& e : constant) s += (s.empty() ? "" : ", ") + e;
  return "[" + s + "]";
}

// An expression for a value parameter or a store of type t.
std::string value_of(int t, int depth) {
  const Type& ty = types[static_cast<size_t>(t)];
  Ref r;
  switch (ty.kind) {
    case kReal: return real_fitted(depth).text;
    case kSet: return set_expr(depth);
    case kArray:
    case kRecord:
      if (pick_ref(ty.kind, t, false, depth, &r)) return r.text;
      return "";
    default: return fitted(t, depth).text;
  }
}

bool call_args(const Routine& r, int depth, bool recursive_self, std::string* args) {
  std::string s;
  for (size_t i = 0; i < r.params.size(); ++i) {
    s += i == 0 ? "(" : ", ";
    if (r.recursive && i == 0) {
      s += recursive_self ? r.params[0].name + " - 1" : std::to_string(r.depth);
    } else if (r.var_param[i]) {
      Ref ref;
      if (!pick_ref(types[static_cast<size_t>(r.params[i].type)].kind, r.params[i].type, true,
                    depth, &ref))
        return false;
      s += ref.text;
    } else {
      std::string v = value_of(r.params[i].type, depth);
      if (v.empty()) return false;
      s += v;
    }
  }
  *args = r.params.empty() ? s : s + ")";
  return true;
}

// Statements. Each adds its work (statements executed, roughly) to cost.
constexpr long kBudget = 40000;
long stmt_cost;

void statement(int depth, long weight);

void block(int depth, long weight, int n) {
  line("begin");
  ++indent;
  for (int i = 0; i < n; ++i) {
    statement(depth, weight);
    if (i + 1 < n) out.insert(out.size() - 1, ";");
  }
  --indent;
  line("end");
}

std::string write_item(int depth) {
  switch (rng.range(0, 6)) {
    case 0: {
      std::string e = int_expr(depth).text;
      return rng.chance(50) ? e : e + ":" + std::to_string(rng.range(1, 8));
    }
    case 1: {
      std::string e = bool_expr(depth).text;
      return rng.chance(50) ? e : "(" + e + "):" + std::to_string(rng.range(1, 7));
    }
    case 2: {
      std::string e = char_expr(depth).text;
      return rng.chance(50) ? e : e + ":" + std::to_string(rng.range(1, 4));
    }
    case 3:
      if (on("reals")) {
        // fpc writes a negative zero's sign ("-0.000"); adding 0.0 makes it +0 and changes no
        // other value. No digits after the point is the floating-point form (r:w), whose
        // exponent fpc writes in as many digits as the value's type has: dbl makes it a double.
        std::string e = as_real(real_expr(depth));
        std::string width = std::to_string(rng.range(1, 12));
        int digits = rng.range(0, 5);
        if (digits == 0) return "dbl(" + e + " + 0.0):" + width;
        return e + " + 0.0:" + width + ":" + std::to_string(digits);
      }
      [[fallthrough]];
    case 4: {
      static const char* const words[] = {"'x='", "' '", "'ab'", "'--'", "'It''s'"};
      std::string w = words[rng.range(0, 4)];
      return rng.chance(70) ? w : w + ":" + std::to_string(rng.range(1, 6));
    }
    default: {
      Ref r;
      if (pick_ref(kInt, -1, false, depth, &r))
        return r.text + ":" + std::to_string(rng.range(1, 6));
      return "0";
    }
  }
}

void write_statement(int depth) {
  std::string s = "writeln(";
  int n = rng.range(1, 4);
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + write_item(depth + 1);
  line(s + ")");
}

// Picks an integer-like loop count expression for a for statement: lo and hi bounds.
void for_statement(int depth, long weight) {
  Frame& f = frames.back();
  if (f.controls.empty()) return line("begin end");
  std::string v = f.controls.back();
  f.controls.pop_back();
  bool up = rng.chance(60);
  Expr a = fit(int_expr(2), -8, 8);
  long end = up ? a.hi + rng.range(-2, 6) : a.lo - rng.range(-2, 6);
  Expr b = rng.chance(50) ? fit(int_expr(2), -8, 8) : Expr{str(end), end, end};
  long count = std::max(0L, std::max(b.hi - a.lo, a.hi - b.lo) + 1);
  line("for " + v + " := " + a.text + (up ? " to " : " downto ") + b.text + " do");
  active.push_back({v, -1, false});
  long lo = std::min(a.lo, b.lo), hi = std::max(a.hi, b.hi);
  Type ctl = mk(kInt, "", lo, hi);
  active.back().type = add_type(ctl);
  ++indent;
  statement(depth + 1, weight * std::max(1L, count));
  --indent;
  active.pop_back();
  f.controls.push_back(v);
}

void loop_statement(int depth, long weight, bool repeat) {
  Frame& f = frames.back();
  if (f.counters.empty()) return line("begin end");
  std::string c = f.counters.back();
  f.counters.pop_back();
  int n = rng.range(0, 6);
  line("begin");
  ++indent;
  line(c + " := " + std::to_string(n) + ";");
  std::string cond = bool_expr(2).text;
  if (repeat) {
    line("repeat");
  } else {
    line("while (" + c + " > 0) and (" + cond + ") do");
    line("begin");
  }
  ++indent;
  int k = rng.range(1, 3);
  for (int i = 0; i < k; ++i) {
    statement(depth + 1, weight * (n + 1));
    out.insert(out.size() - 1, ";");
  }
  line(c + " := " + c + " - 1");
  --indent;
  if (repeat)
    line("until (" + c + " <= 0) or (" + cond + ")");
  else
    line("end");
  --indent;
  line("end");
  f.counters.push_back(c);
}

void case_statement(int depth, long weight) {
  std::vector<int> ts = {t_int, t_char, t_bool};
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].kind == kEnum && types[i].name[0] == 't') ts.push_back(static_cast<int>(i));
  int t = ts[rng.next() % ts.size()];
  Expr sel;
  if (t == t_int) {
    long lo = rng.range(-4, 3);
    sel = fit(int_expr(2), lo, lo + rng.range(0, 7));
  } else if (t == t_char) {
    long lo = rng.range('a', 'w');
    Expr o = fit({"ord(" + char_expr(2).text + ")", 'a', 'z'}, lo, lo + rng.range(0, 3));
    sel = {"chr(" + o.text + ")", o.lo, o.hi};
  } else {
    sel = ordinal_expr(t, 2);
  }
  int branches = static_cast<int>(std::min<long>(rng.range(1, 4), sel.hi - sel.lo + 1));
  std::vector<std::vector<long>> labels(static_cast<size_t>(branches));
  for (long v = sel.lo; v <= sel.hi; ++v)
    labels[v - sel.lo < branches ? static_cast<size_t>(v - sel.lo) : rng.next() % labels.size()]
        .push_back(v);
  line("case " + sel.text + " of");
  ++indent;
  for (int b = 0; b < branches; ++b) {
    std::string l;
    for (long v : labels[static_cast<size_t>(b)]) {
      if (!l.empty()) l += ", ";
      if (t == t_int)
        l += std::to_string(v);
      else if (t == t_char)
        l += char_literal(v);
      else if (t == t_bool)
        l += v ? "true" : "false";
      else
        l += types[static_cast<size_t>(t)].consts[static_cast<size_t>(v)];
    }
    line(l + ":");
    ++indent;
    statement(depth + 1, weight);
    --indent;
    if (b + 1 < branches) out.insert(out.size() - 1, ";");
  }
  --indent;
  line("end");
}

void assignment(int depth) {
  static const Kind kinds[] = {kInt, kInt, kInt, kBool, kChar, kEnum, kReal, kSet, kArray, kRecord};
  for (int tries = 0; tries < 6; ++tries) {
    Kind k = kinds[rng.range(0, 9)];
    Ref r;
    if (!pick_ref(k, -1, true, depth, &r)) continue;
    std::string v = value_of(r.type, depth);
    if (v.empty() || v == r.text) continue;
    line(r.text + " := " + v);
    return;
  }
  line("begin end");
}

void call_statement(int depth, long weight) {
  std::vector<int> fits;
  for (int i : frames.back().callable)
    if (!routines[static_cast<size_t>(i)].function) fits.push_back(i);
  const Frame& f = frames.back();
  // A routine calls itself at most twice in its body and never in a loop, so that a call at
  // depth d makes fewer than 2^(d+1) calls.
  bool self = f.routine >= 0 && weight == 1 && routines[static_cast<size_t>(f.routine)].recursive &&
              !routines[static_cast<size_t>(f.routine)].function &&
              routines[static_cast<size_t>(f.routine)].self_calls < 2 && rng.chance(50);
  std::string args;
  if (self) {
    Routine& me = routines[static_cast<size_t>(f.routine)];
    if (call_args(me, depth, true, &args)) {
      ++me.self_calls;
      line("if " + me.params[0].name + " > 0 then " + me.name + args);
      return;
    }
  }
  if (fits.empty()) return assignment(depth);
  const Routine& r = routines[static_cast<size_t>(fits[rng.next() % fits.size()])];
  if (stmt_cost + weight * r.cost > kBudget || !call_args(r, depth, false, &args))
    return assignment(depth);
  stmt_cost += weight * r.cost;
  line(r.name + args);
}

void with_statement(int depth, long weight) {
  Ref r;
  bool w = !frames.back().pure && rng.chance(70);
  if (!pick_ref(kRecord, -1, w, depth, &r)) return assignment(depth);
  while (types[static_cast<size_t>(r.type)].kind != kRecord) {
    r = {};
    if (!pick_ref(kRecord, -1, w, depth, &r)) return assignment(depth);
  }
  line("with " + r.text + " do");
  size_t mark = active.size();
  for (auto& f : types[static_cast<size_t>(r.type)].fields)
    active.push_back({f.first, f.second, w, f.second == t_int});
  ++indent;
  statement(depth + 1, weight);
  --indent;
  active.resize(mark);
}

// A value written to a file that is a component of the program's array fza or record fzr, read
// back and shown (fpc, like zuvu-pc, gives such global files scratch files of their own).
bool file_statement() {
  if (!on("files") || frames.back().pure || !rng.chance(3)) return false;
  std::string value = fit(int_expr(2), -kIntBound, kIntBound).text;
  if (rng.chance(50)) {
    std::string f = "fza[" + std::to_string(rng.range(1, 3)) + "]";
    line("begin rewrite(" + f + "); writeln(" + f + ", " + value + "); reset(" + f + "); readln(" +
         f + ", fzv); writeln('fza ', fzv, eof(" + f + ")) end");
  } else {
    line("with fzr do begin rewrite(fzt); write(fzt, " + value +
         ", ' '); reset(fzt); read(fzt, fzn); writeln('fzr ', fzn, eoln(fzt)) end");
  }
  return true;
}

// A goto out of the routine, to a label of a block that encloses it.
bool goto_statement() {
  const Frame& f = frames.back();
  if (f.routine < 0 || f.pure || f.far_labels.empty() || !rng.chance(4)) return false;
  line("if " + bool_expr(1).text + " then goto " + f.far_labels[rng.next() % f.far_labels.size()]);
  return true;
}

void statement(int depth, long weight) {
  stmt_cost += weight;
  if (goto_statement() || file_statement()) return;
  bool pure = frames.back().pure;
  int pick = depth >= 3 || stmt_cost > kBudget ? rng.range(0, 2) : rng.range(0, 13);
  if (pure && (pick == 2 || pick == 11 || pick == 12)) pick = 0;
  switch (pick) {
    case 0:
    case 1: return assignment(depth);
    case 2:
      if (weight > 40) return assignment(depth);
      return write_statement(depth);
    case 3:
    case 4: {
      // With an else, the then branch is a compound statement: an if without an else at its
      // end (a goto's, one in a loop's body) would take the else, making another program,
      // perhaps one that nests a for loop in one over the same variable.
      const std::string cond = bool_expr(1).text;
      const bool with_else = rng.chance(50);
      line("if " + cond + (with_else ? " then begin" : " then"));
      ++indent;
      statement(depth + 1, weight);
      --indent;
      if (with_else) {
        line("end");
        line("else");
        ++indent;
        statement(depth + 1, weight);
        --indent;
      }
      return;
    }
    case 5: return for_statement(depth, weight);
    case 6: return loop_statement(depth, weight, false);
    case 7: return loop_statement(depth, weight, true);
    case 8:
      if (on("case")) return case_statement(depth, weight);
      return assignment(depth);
    case 9:
    case 10: return block(depth + 1, weight, rng.range(1, 4));
    case 11:
    case 12: return call_statement(depth, weight);
    default:
      if (on("with") && on("records")) return with_statement(depth, weight);
      return assignment(depth);
  }
}

// Declarations.
int var_counter, routine_counter;

std::string new_var_name() {
  return "v" + std::to_string(++var_counter);
}

// Visits every scalar of a variable through its records and, with loops over their indices
// (control variables z1, z2...), its arrays; level is the depth of those loops.
using Leaf = void (*)(const std::string& path, const Type& t, int level);
void each_scalar(const std::string& path, int t, int level, Leaf leaf) {
  const Type& ty = types[static_cast<size_t>(t)];
  if (ty.kind == kArray) {
    const Type& ix = types[static_cast<size_t>(ty.index)];
    if (ix.kind == kEnum) {
      for (const std::string& c : ix.consts)
        each_scalar(path + "[" + c + "]", ty.elem, level, leaf);
      return;
    }
    std::string z = "z" + std::to_string(level + 1);
    line("for " + z + " := " + std::to_string(ix.lo) + " to " + std::to_string(ix.hi) + " do");
    line("begin");
    ++indent;
    each_scalar(path + "[" + z + "]", ty.elem, level + 1, leaf);
    --indent;
    line("end;");
  } else if (ty.kind == kRecord) {
    for (auto& f : ty.fields) each_scalar(path + "." + f.first, f.second, level, leaf);
  } else {
    leaf(path, ty, level);
  }
}

// Sets a scalar.
void initialise(const std::string& path, const Type& ty, int) {
  switch (ty.kind) {
    case kReal: line(path + " := " + real_literal(true) + ";"); return;
    case kSet: line(path + " := [" + std::to_string(rng.range(0, 63)) + "];"); return;
    case kPtr:
      line("new(" + path + "); " + path + "^ := " + std::to_string(rng.range(-5, 5)) + ";");
      return;
    case kEnum: line(path + " := " + ty.consts[rng.next() % ty.consts.size()] + ";"); return;
    case kBool: line(path + " := " + (rng.chance(50) ? "true;" : "false;")); return;
    case kChar:
      line(path + " := " +
           char_literal(rng.range(static_cast<int>(ty.lo), static_cast<int>(ty.hi))) + ";");
      return;
    default:
      line(path + " := " +
           std::to_string(rng.range(static_cast<int>(std::max(ty.lo, -20L)),
                                    static_cast<int>(std::min(ty.hi, 20L)))) +
           ";");
  }
}

// Writes a scalar (the program's final state).
void dump(const std::string& path, const Type& ty, int level) {
  std::string z = "z" + std::to_string(level + 1);
  switch (ty.kind) {
    case kReal: line("write(" + path + " + 0.0:10:3);"); return;
    case kSet:
      line("for " + z + " := 0 to 63 do if " + z + " in " + path + " then write(" + z + ":3);");
      return;
    case kPtr: line("write(" + path + "^:5);"); return;
    case kEnum:
    case kBool: line("write(ord(" + path + "):2);"); return;
    case kChar: line("write(" + path + ":2);"); return;
    default: line("write(" + path + ":6);");
  }
}

int random_type(int depth) {
  std::vector<int> simple = {t_int, t_int, t_bool, t_char};
  if (on("reals")) simple.push_back(t_real);
  if (on("sets")) simple.push_back(t_set);
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i].name.empty() || types[i].name[0] != 't') continue;
    if (types[i].kind == kRecord && depth > 0) continue;
    simple.push_back(static_cast<int>(i));
  }
  return simple[rng.next() % simple.size()];
}

void declare_types() {
  t_int = add_type(mk(kInt, "integer", -kIntBound, kIntBound));
  t_bool = add_type(mk(kBool, "boolean", 0, 1));
  t_char = add_type(mk(kChar, "char", 'a', 'z'));
  t_real = add_type(mk(kReal, "real"));
  t_set = add_type(mk(kSet, "bits"));
  line("type");
  ++indent;
  line("bits = set of 0..63;");
  int n = 0;
  auto name = [&n] { return "t" + std::to_string(++n); };
  // Subranges of integer and char.
  for (int i = rng.range(1, 2); i > 0; --i) {
    Type t = mk(kInt, name());
    t.lo = rng.range(-20, 10);
    t.hi = t.lo + rng.range(1, 30);
    line(t.name + " = " + std::to_string(t.lo) + ".." + std::to_string(t.hi) + ";");
    add_type(t);
  }
  if (rng.chance(50)) {
    Type t = mk(kChar, name());
    t.lo = rng.range('a', 'p');
    t.hi = t.lo + rng.range(1, 9);
    line(t.name + " = " + char_literal(t.lo) + ".." + char_literal(t.hi) + ";");
    add_type(t);
  }
  if (on("enums")) {
    for (int i = rng.range(1, 2); i > 0; --i) {
      Type t = mk(kEnum, name());
      int k = rng.range(2, 6);
      std::string d;
      for (int c = 0; c < k; ++c) {
        t.consts.push_back(t.name + "c" + std::to_string(c));
        d += (c ? ", " : "") + t.consts.back();
      }
      t.lo = 0;
      t.hi = k - 1;
      line(t.name + " = (" + d + ");");
      add_type(t);
    }
  }
  // Arrays over the subranges and enumerations, and records.
  int base = static_cast<int>(types.size());
  for (int i = rng.range(1, 3); i > 0; --i) {
    std::vector<int> ix;
    for (int k = 0; k < base; ++k)
      if ((types[static_cast<size_t>(k)].kind == kInt ||
           types[static_cast<size_t>(k)].kind == kEnum) &&
          types[static_cast<size_t>(k)].name[0] == 't' && types[static_cast<size_t>(k)].hi >= 0)
        ix.push_back(k);
    int index = -1;
    if (ix.empty() || rng.chance(40)) {
      Type r = mk(kInt, "");
      r.lo = rng.range(-3, 2);
      // fpc 3.2.2 misplaces the elements of an array of one element, and those of arrays of
      // bytes indexed by negative values only (array [-3..-2] of array [1..3] of boolean).
      r.hi = std::max(r.lo + rng.range(1, 7), 0L);
      r.name = std::to_string(r.lo) + ".." + std::to_string(r.hi);
      index = add_type(r);
    } else {
      index = ix[rng.next() % ix.size()];
    }
    Type a = mk(kArray, name());
    a.index = index;
    a.elem = random_type(1);
    // fpc 3.2.2 moves a value of three bytes as four, over the next byte: no array of three
    // booleans, chars or enumeration values.
    Kind ek = types[static_cast<size_t>(a.elem)].kind;
    const Type& it = types[static_cast<size_t>(index)];
    if ((ek == kBool || ek == kChar || ek == kEnum) && it.hi - it.lo == 2) {
      Type r = mk(kInt, "");
      r.lo = std::max(it.lo, -1L);
      r.hi = r.lo + 3;
      r.name = std::to_string(r.lo) + ".." + std::to_string(r.hi);
      a.index = add_type(r);
    }
    if (rng.chance(25)) {
      Type inner = mk(kArray, "");
      Type r = mk(kInt, "1..4", 1, 4);
      inner.index = add_type(r);
      inner.elem = a.elem;
      inner.name = "array [1..4] of " + types[static_cast<size_t>(a.elem)].name;
      a.elem = add_type(inner);
    }
    line(a.name + " = array [" + types[static_cast<size_t>(a.index)].name + "] of " +
         types[static_cast<size_t>(a.elem)].name + ";");
    add_type(a);
  }
  if (on("records")) {
    for (int i = rng.range(1, 2); i > 0; --i) {
      Type r = mk(kRecord, name());
      std::string d;
      for (int k = rng.range(1, 4); k > 0; --k) {
        int ft = random_type(1);
        std::string fname = "f" + std::to_string(types.size()) + "x" + std::to_string(k);
        r.fields.push_back({fname, ft});
        d += fname + ": " + types[static_cast<size_t>(ft)].name + "; ";
      }
      line(r.name + " = record " + d + "end;");
      int rec = add_type(r);
      if (rng.chance(40)) {
        Type a = mk(kArray, name());
        Type ir = mk(kInt, "1..4", 1, 4);
        a.index = add_type(ir);
        a.elem = rec;
        line(a.name + " = array [1..4] of " + r.name + ";");
        add_type(a);
      }
    }
  }
  // The list of the pointer procedure.
  t_node = add_type(mk(kRecord, "node"));
  Type p = mk(kPtr, "pnode");
  p.target = t_node;
  t_pnode = add_type(p);
  types[static_cast<size_t>(t_node)].fields = {{"nval", t_int}, {"nnext", t_pnode}};
  Type pi = mk(kPtr, "^integer");
  pi.target = t_int;
  t_pint = add_type(pi);
  line("pnode = ^node;");
  line("node = record nval: integer; nnext: pnode end;");
  --indent;
}

void declare_vars(std::vector<Var>* vars, int n) {
  for (int i = 0; i < n; ++i) {
    int t = random_type(0);
    vars->push_back({new_var_name(), t, true, t == t_int});
  }
}

void var_section(const std::vector<Var>& vars, bool reserved) {
  line("var");
  ++indent;
  for (const Var& v : vars) line(v.name + ": " + types[static_cast<size_t>(v.type)].name + ";");
  if (reserved) line("i1, i2, i3, i4, w1, w2, w3, w4, z1, z2, z3, z4, z5, z6: integer;");
  --indent;
}

// The pointer routine: builds a list, walks it and frees it.
void list_procedure() {
  Routine r;
  r.name = "plist";
  r.params = {{"k", t_int, false}, {"s", t_int, true, true}};
  r.var_param = {false, true};
  line("procedure plist(k: integer; var s: integer);");
  line("var h, q: pnode; j: integer;");
  line("begin");
  ++indent;
  line("h := nil;");
  line("for j := 1 to k mod 12 do");
  line("begin");
  ++indent;
  line("new(q);");
  if (on("with") && rng.chance(50)) {
    line("with q^ do begin nval := (j * " + str(rng.range(-40, 40)) + ") mod 101; nnext := h end;");
  } else {
    line("q^.nval := (j * " + str(rng.range(-40, 40)) + " + s) mod 101;");
    line("q^.nnext := h;");
  }
  line("h := q");
  --indent;
  line("end;");
  line("while h <> nil do");
  line("begin");
  ++indent;
  line("s := (s + h^.nval) mod 997;");
  line("q := h;");
  line("h := h^.nnext;");
  line("dispose(q)");
  --indent;
  line("end");
  --indent;
  line("end;");
  r.cost = 60;
  routines.push_back(r);
}

// A procedure or function: parameters, locals, nested routines, a body. Returns its index.
int routine(int level) {
  Routine r;
  r.function = rng.chance(45);
  r.pure = r.function;
  r.recursive = on("recursion") && rng.chance(35);
  r.name = (r.function ? "f" : "p") + std::to_string(++routine_counter);
  std::string params;
  if (r.recursive) {
    r.params.push_back({"d" + std::to_string(routine_counter), t_int, false});
    r.var_param.push_back(false);
    r.depth = rng.range(0, 4);
  }
  for (int i = rng.range(0, 3); i > 0; --i) {
    int t = random_type(0);
    bool var = !r.pure && on("varparams") && rng.chance(45);
    if (!var &&
        (types[static_cast<size_t>(t)].kind == kArray ||
         types[static_cast<size_t>(t)].kind == kRecord) &&
        rng.chance(50))
      var = !r.pure && on("varparams");
    r.params.push_back({new_var_name(), t, !r.pure || !var, t == t_int});
    r.var_param.push_back(var);
  }
  for (size_t i = 0; i < r.params.size(); ++i) {
    params += (i ? "; " : "(") + std::string(r.var_param[i] ? "var " : "") + r.params[i].name +
              ": " + types[static_cast<size_t>(r.params[i].type)].name;
  }
  if (!params.empty()) params += ")";
  if (r.function) {
    std::vector<int> results = {t_int, t_int, t_bool, t_char};
    if (on("reals")) results.push_back(t_real);
    r.result = results[rng.next() % results.size()];
    line("function " + r.name + params + ": " + types[static_cast<size_t>(r.result)].name + ";");
  } else {
    line("procedure " + r.name + params + ";");
  }
  std::string own_label;
  if (on("gotos") && !r.function && on("nested") && level < 3 && rng.chance(40)) {
    own_label = std::to_string(9000 + routine_counter);
    line("label " + own_label + ";");
  }
  Frame f;
  f.pure = r.pure;
  f.vars = r.params;
  for (Var& v : f.vars) v.writable = true;
  if (r.recursive) f.vars[0].writable = false;  // the depth bounds the recursion
  std::vector<Var> locals;
  declare_vars(&locals, rng.range(0, 3));
  f.vars.insert(f.vars.end(), locals.begin(), locals.end());
  f.counters = {"w4", "w3", "w2", "w1"};
  f.controls = {"i4", "i3", "i2", "i1"};
  f.callable = frames.back().callable;
  f.far_labels = frames.back().far_labels;
  var_section(locals, true);
  size_t own_routine = routines.size();
  routines.push_back(r);  // visible to itself for recursion
  f.routine = static_cast<int>(own_routine);
  frames.push_back(f);
  // Nested routines, which see this one's variables (and its label).
  if (!own_label.empty()) frames.back().far_labels.push_back(own_label);
  if (on("nested") && level < 3 && !r.pure) {
    for (int i = rng.range(0, 2); i > 0; --i) {
      int nested = routine(level + 1);
      frames.back().callable.push_back(nested);
    }
  }
  // The body, with its own cost.
  long saved_cost = stmt_cost;
  stmt_cost = 0;
  if (!own_label.empty()) frames.back().far_labels.pop_back();
  line("begin");
  ++indent;
  for (const Var& v : locals) each_scalar(v.name, v.type, 0, initialise);
  if (r.function) {
    line(r.name + " := " + value_of(r.result, 3) + ";");
  }
  for (int i = rng.range(1, 4); i > 0; --i) {
    statement(1, 1);
    out.insert(out.size() - 1, ";");
  }
  std::string args;
  if (r.function && r.recursive && call_args(routines[own_routine], 2, true, &args)) {
    std::string rec = r.name + args, v = rec;
    if (r.result == t_int) {
      Expr x = fit(int_expr(2), -kIntBound, kIntBound);
      v = fit({rec + " + " + x.text, x.lo - kIntBound, x.hi + kIntBound}, -kIntBound, kIntBound)
              .text;
    } else if (r.result == t_real) {
      v = "(" + rec + ") / 2";
    } else if (r.result == t_bool) {
      v = "not " + rec;
    }
    routines[own_routine].self_calls = 1;
    line("if " + r.params[0].name + " > 0 then " + r.name + " := " + v);
  } else if (r.function) {
    line(r.name + " := " + value_of(r.result, 2));
  } else {
    line((own_label.empty() ? "" : own_label + ": ") + "writeln('" + r.name + "')");
  }
  --indent;
  line("end;");
  Routine& me = routines[own_routine];
  long calls = me.recursive ? 1L << (me.depth + 1) : 1;
  me.cost = (stmt_cost + 1) * calls;
  stmt_cost = saved_cost;
  frames.pop_back();
  if (me.cost > kBudget / 4) {
    // Too much work to call: leave it declared but uncalled.
    me.function = true;
    me.pure = false;
  }
  return static_cast<int>(own_routine);
}

void program() {
  line("program g(output);");
  if (on("gotos")) line("label 99;");
  declare_types();
  Frame main;
  declare_vars(&main.vars, rng.range(3, 8));
  if (on("pointers")) main.vars.push_back({"ptr", t_pint, true});
  var_section(main.vars, true);
  line("  rz: real;");
  if (on("files")) {
    line("  fza: array [1..3] of text;");
    line("  fzr: record fzt: text; fzn: integer end;");
    line("  fzv: integer;");
  }
  // fpc computes some real expressions in extended and writes their exponent in four digits:
  // a value written in the floating-point form goes through this double first.
  if (on("reals")) line("function dbl(x: real): real; begin dbl := x end;");
  main.counters = {"w4", "w3", "w2", "w1"};
  main.controls = {"i4", "i3", "i2", "i1"};
  if (on("gotos")) main.far_labels.push_back("99");
  frames.push_back(main);
  if (on("pointers")) {
    list_procedure();
    frames.back().callable.push_back(static_cast<int>(routines.size()) - 1);
  }
  for (int i = rng.range(1, 4); i > 0; --i) {
    int top = routine(1);
    frames.back().callable.push_back(top);
  }
  stmt_cost = 0;
  line("begin");
  ++indent;
  line("rz := 0.0;");
  for (const Var& v : frames.back().vars) each_scalar(v.name, v.type, 0, initialise);
  for (int i = rng.range(2, 7); i > 0; --i) {
    statement(1, 1);
    out.insert(out.size() - 1, ";");
  }
  frames.back().far_labels.clear();
  if (on("gotos")) line("99:");
  for (const Var& v : frames.back().vars) each_scalar(v.name, v.type, 0, dump);
  line("writeln");
  --indent;
  line("end.");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pasgen SEED [--no FEATURE]...\nfeatures:");
    for (const char* f : kFeatures) std::fprintf(stderr, " %s", f);
    std::fprintf(stderr, "\n");
    return 2;
  }
  rng.s = std::strtoull(argv[1], nullptr, 10);
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--no") != 0) return 2;
    bool known = false;
    for (int k = 0; k < kFeatureCount; ++k)
      if (std::strcmp(kFeatures[k], argv[i + 1]) == 0) disabled[k] = known = true;
    if (!known) {
      std::fprintf(stderr, "pasgen: unknown feature %s\n", argv[i + 1]);
      return 2;
    }
  }
  program();
  std::fputs(out.c_str(), stdout);
  return 0;
}
