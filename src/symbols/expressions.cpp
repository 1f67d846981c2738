// Parsing and evaluating debugger expressions: a recursive descent over Pascal's precedence
// (relations, then adding operators, then multiplying operators, then factors) into a node
// vector, and an evaluator that reads values through the debug symbols.
#include "symbols/expressions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace zuvu {

namespace {

// expression() and factor() each count one level, so a pair of parentheses costs two: 23 pairs
// around a name reach depth 48, and a 24th pair is refused.
constexpr int kMaxNesting = 48;  // parentheses, indices and operators deep; beyond is refused
// The limit for an integer constant as written, and the value of maxint. Results of arithmetic are
// held in a long and may go beyond it.
constexpr long kMaxInt = 32767;

// ---- parsing -------------------------------------------------------------------------

struct Parser {
  // Views the copy of the source that the Expression owns, so that string must stay in place while
  // the parser runs. Names are copied into the nodes, which therefore do not depend on this view
  // afterwards.
  std::string_view text;
  size_t at = 0;
  // Nodes refer to their operands by index into this vector, not by pointer, because the vector
  // may move its contents as it grows.
  std::vector<ExprNode>& nodes;
  std::string error;
  int depth = 0;

  // A non-empty message is the only failure flag, so a message given to fail() must never be
  // empty.
  bool failed() const { return !error.empty(); }
  // Keeps the first message, since later ones only follow from it, and returns -1 so that a caller
  // can fail and return in one statement. Nodes built after a failure may hold -1 as an operand;
  // parse_expression() throws them away.
  int fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return -1;
  }
  void skip() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  bool more() {
    skip();
    return at < text.size();
  }
  // The zero character stands for the end of the text, and factor() turns it into its own message.
  char peek() { return more() ? text[at] : '\0'; }
  // Matches characters only, without looking at what follows: "<" also matches the start of "<=",
  // so callers try the longer symbol first. A failed match consumes nothing but spaces.
  bool take(std::string_view symbol) {
    skip();
    if (text.substr(at, symbol.size()) != symbol) return false;
    at += symbol.size();
    return true;
  }
  static bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
  // A word symbol (div, and, ...) as a whole word, in any case.
  bool take_word(std::string_view word) {
    skip();
    if (at + word.size() > text.size() || !same_name(text.substr(at, word.size()), word))
      return false;
    // Refuses a match that goes on as a longer word, so that a variable called order is not read
    // as "or" followed by "der".
    if (at + word.size() < text.size() && word_char(text[at + word.size()])) return false;
    at += word.size();
    return true;
  }
  // Returns an empty view, consuming nothing but spaces, when the next character cannot start a
  // name; the callers test for that.
  std::string_view name() {
    skip();
    size_t start = at;
    if (at < text.size() && (std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_'))
      while (at < text.size() && word_char(text[at])) ++at;
    return text.substr(start, at - start);
  }
  // Describes the next word or single character for an error message without consuming it.
  std::string near() {
    skip();
    if (at >= text.size()) return "the end";
    size_t end = at + 1;
    if (word_char(text[at]))
      while (end < text.size() && word_char(text[end])) ++end;
    return "'" + std::string(text.substr(at, end - at)) + "'";
  }

  int add(ExprNode n) {
    nodes.push_back(std::move(n));
    return static_cast<int>(nodes.size()) - 1;
  }
  // Operators of more than one character are stored as one: 'l' is <=, 'g' is >=, '#' is <>, 'i'
  // in, 'd' div, 'm' mod, 'a' and, 'o' or, 'n' not. The evaluator switches on the same letters, so
  // a new one has to be added in both places.
  int node(ExprNode::Kind kind, char op, std::vector<int> kids) {
    ExprNode n;
    n.kind = kind;
    n.op = op;
    n.kids = std::move(kids);
    return add(std::move(n));
  }

  // Keeps a word symbol from being taken as a variable. The names true, false and maxint are not
  // in the list: they parse as names, and constant() gives them a value during evaluation.
  bool is_reserved(std::string_view w) {
    for (const char* r : {"div", "mod", "and", "or", "not", "in", "nil"})
      if (same_name(w, r)) return true;
    return false;
  }

  // Takes at most one relation, since its right side is a simple() and there is no loop. In a = b
  // = c the second "=" is left over, and parse_expression() reports it as unexpected. An early
  // return leaves depth raised, which does no harm because a failure ends the parse.
  int expression() {
    if (++depth > kMaxNesting) return fail("expression nested too deeply");
    int left = simple();
    struct Relation {
      const char* symbol;
      char op;
    };
    // The two-character symbols come first: with "<" ahead of "<=", the text a <= b would be taken
    // as a < and then fail at "=".
    static constexpr Relation kRelations[] = {{"<>", '#'}, {"<=", 'l'}, {">=", 'g'},
                                              {"=", '='},  {"<", '<'},  {">", '>'}};
    if (!failed()) {
      char op = 0;
      for (const Relation& r : kRelations) {
        if (take(r.symbol)) {
          op = r.op;
          break;
        }
      }
      if (op == 0 && take_word("in")) op = 'i';
      if (op != 0) left = node(ExprNode::kBinary, op, {left, simple()});
    }
    --depth;
    return failed() ? -1 : left;
  }

  // A leading sign covers the whole first term and nothing after it: -a * b + c is built as (-(a *
  // b)) + c. A sign is not accepted after an operator, so a * -b needs parentheses around -b.
  int simple() {
    int left;
    if (take("-"))
      left = node(ExprNode::kUnary, '-', {term()});
    else if (take("+"))
      left = node(ExprNode::kUnary, '+', {term()});
    else
      left = term();
    while (!failed()) {
      char op = take("+") ? '+' : take("-") ? '-' : take_word("or") ? 'o' : 0;
      if (op == 0) break;
      // The tree so far becomes the left operand, which makes the operators group from the left: 9
      // - 3 - 2 is (9 - 3) - 2, that is 4.
      left = node(ExprNode::kBinary, op, {left, term()});
    }
    return left;
  }

  int term() {
    int left = factor();
    while (!failed()) {
      // The word "and" ranks with the multiplying operators here and "or" with the adding ones in
      // simple(), both above relations. So a = 1 and b = 2 parses as a = (1 and b) = 2, and each
      // comparison needs its own parentheses.
      char op = take("*")          ? '*'
                : take("/")        ? '/'
                : take_word("div") ? 'd'
                : take_word("mod") ? 'm'
                : take_word("and") ? 'a'
                                   : 0;
      if (op == 0) break;
      left = node(ExprNode::kBinary, op, {left, factor()});
    }
    return left;
  }

  // Called with the position on a digit. The number is an integer until a fraction or an exponent
  // is found, and its digits are converted only once its extent is known.
  int number() {
    size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    bool real = false;
    // A fraction needs a digit after the point: 1..5 is a range.
    if (at + 1 < text.size() && text[at] == '.' &&
        std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
      real = true;
      for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));) ++at;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
      // Looks ahead with a separate index, so that an exponent letter without digits after it is
      // not consumed. In 2e+ the position stays on the "e", and the check for a following word
      // character refuses the number.
      size_t e = at + 1;
      if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
      if (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) {
        real = true;
        for (at = e; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));) ++at;
      }
    }
    std::string digits(text.substr(start, at - start));
    ExprNode n;
    if (real) {
      n.kind = ExprNode::kReal;
      n.real = std::strtod(digits.c_str(), nullptr);
      // A constant such as 1e400 overflows to infinity in strtod and is refused here.
      if (!std::isfinite(n.real)) return fail("real constant too large: " + digits);
    } else {
      n.kind = ExprNode::kNumber;
      // The length is tested first so that strtol sees at most nine digits, which fit even a
      // 32-bit long. Leading zeros count towards that length.
      if (digits.size() > 9 || std::strtol(digits.c_str(), nullptr, 10) > kMaxInt)
        return fail("integer constant too large: " + digits);
      n.value = std::strtol(digits.c_str(), nullptr, 10);
    }
    // Refuses a number that runs straight into a word, as in 12ab, instead of leaving the rest to
    // be reported as a separate error.
    if (at < text.size() && word_char(text[at])) return fail("bad number " + digits + near());
    return add(std::move(n));
  }

  int character() {
    ++at;  // the opening quote
    std::string chars;
    for (;;) {
      if (at >= text.size()) return fail("unterminated character constant");
      if (text[at] == '\'') {
        // Two quotes in a row stand for one quote inside the constant, so 'don''t' yields the five
        // characters of don't; a single quote ends it.
        if (at + 1 < text.size() && text[at + 1] == '\'') {
          chars += '\'';
          at += 2;
          continue;
        }
        ++at;
        break;
      }
      chars += text[at++];
    }
    if (chars.empty()) return fail("an empty string");
    ExprNode n;
    // One character makes a char, which can index an array or be a set member; more make a string,
    // which can only be compared or shown. For a string the value field merely holds its first
    // character.
    n.kind = chars.size() == 1 ? ExprNode::kChar : ExprNode::kString;
    n.value = static_cast<unsigned char>(chars[0]);
    n.name = std::move(chars);
    return add(std::move(n));
  }

  // Runs after the opening bracket has been taken. "[]" gives a set node without operands, and in
  // [1, 3..5] the second operand is a range node holding both bounds.
  int set_constructor() {
    std::vector<int> kids;
    if (!take("]")) {
      do {
        int lo = expression();
        if (failed()) return -1;
        if (take("..")) lo = node(ExprNode::kRange, 0, {lo, expression()});
        kids.push_back(lo);
      } while (!failed() && take(","));
      if (!failed() && !take("]")) return fail("']' expected at " + near());
    }
    return failed() ? -1 : node(ExprNode::kSet, 0, std::move(kids));
  }

  // A name and its selectors: a[i, j], r.f, p^.
  int path(std::string_view first) {
    // The name becomes the innermost node and each selector wraps the path so far. For a[i].f the
    // root is the field node, whose operand is the index node, whose first operand is the name a.
    ExprNode n;
    n.kind = ExprNode::kName;
    n.name = std::string(first);
    int p = add(std::move(n));
    while (!failed()) {
      skip();
      // Has to come before the test for a single ".", which would otherwise take the first point
      // of a range such as [a..b] and then ask for a field name.
      if (at + 1 < text.size() && text[at] == '.' && text[at + 1] == '.') break;  // a range
      if (take("[")) {
        // The first operand of an index node is the array and the rest are the indices, an order
        // that Evaluator::place() relies on. The braces make a vector of one element holding p,
        // not one of p elements.
        std::vector<int> kids{p};
        do kids.push_back(expression());
        while (!failed() && take(","));
        if (failed()) return -1;
        if (!take("]")) return fail("']' expected at " + near());
        p = node(ExprNode::kIndex, 0, std::move(kids));
      } else if (take(".")) {
        std::string_view field = name();
        if (field.empty()) return fail("field name expected after '.'");
        int f = node(ExprNode::kField, 0, {p});
        // The node is looked up again by its index, because adding it may have moved the vector's
        // contents.
        nodes[static_cast<size_t>(f)].name = std::string(field);
        p = f;
      } else if (take("^")) {
        p = node(ExprNode::kDeref, 0, {p});
      } else {
        break;
      }
    }
    return failed() ? -1 : p;
  }

  // The word symbols not and nil are tried before names. Parentheses leave no node behind: the
  // inner expression's index is returned as it is, so (x) evaluates just like x.
  int factor() {
    if (++depth > kMaxNesting) return fail("expression nested too deeply");
    int result = -1;
    skip();
    char c = peek();
    if (c == '\0') {
      result = fail("operand expected at the end");
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      result = number();
    } else if (c == '\'') {
      result = character();
    } else if (take("(")) {
      result = expression();
      if (!failed() && !take(")")) result = fail("')' expected at " + near());
    } else if (take("[")) {
      result = set_constructor();
    } else if (take_word("not")) {
      // Applies to a single factor, so not a = b means (not a) = b.
      result = node(ExprNode::kUnary, 'n', {factor()});
    } else if (take_word("nil")) {
      result = node(ExprNode::kNil, 0, {});
    } else {
      size_t start = at;
      std::string_view n = name();
      if (n.empty() || is_reserved(n)) {
        // Goes back to the start of the word so that the message names it: in "a + div" the error
        // points at 'div' and not at the end.
        at = start;
        result = fail("operand expected at " + near());
      } else {
        result = path(n);
      }
    }
    --depth;
    return failed() ? -1 : result;
  }
};

// ---- evaluating ----------------------------------------------------------------------

ExprResult failure_of(std::string why) {
  ExprResult r;
  r.error = std::move(why);
  return r;
}

// Builds a value that has no place in memory. A type of 0 means no declared type, and the value is
// then shown by its kind alone.
ExprResult ordinal(TypeKind kind, long v, int type = 0) {
  ExprResult r;
  r.ok = true;
  r.value.kind = ExprValue::kOrdinal;
  r.value.ordinal = kind;
  r.value.value = v;
  r.value.type = type;
  return r;
}

ExprResult boolean(bool b) {
  return ordinal(TypeKind::kBoolean, b ? 1 : 0);
}

ExprResult real_value(double d) {
  ExprResult r;
  r.ok = true;
  r.value.kind = ExprValue::kReal;
  r.value.real = d;
  return r;
}

// A named constant: true, false, maxint or an enumeration constant.
bool constant(const Symbols& s, std::string_view name, ExprResult& out) {
  if (same_name(name, "true") || same_name(name, "false")) {
    out = boolean(same_name(name, "true"));
    return true;
  }
  if (same_name(name, "maxint")) {
    out = ordinal(TypeKind::kInteger, kMaxInt);
    return true;
  }
  // Searches the enumeration types in the order of the symbol table, and the first type with a
  // matching name wins. The position in the list is the ordinal value: in (red, green, blue), blue
  // is 2.
  for (const SymType& type : s.types) {
    for (size_t k = 0; type.kind == TypeKind::kEnum && k < type.names.size(); ++k) {
      if (same_name(type.names[k], name)) {
        out = ordinal(TypeKind::kEnum, static_cast<long>(k), type.number);
        return true;
      }
    }
  }
  return false;
}

// The wording for error messages, article included. An ordinal that is not a char, a boolean or an
// enumeration value is called an integer.
const char* kind_name(const ExprValue& v) {
  switch (v.kind) {
    case ExprValue::kReal: return "a real";
    case ExprValue::kSet: return "a set";
    case ExprValue::kPointer: return "a pointer";
    case ExprValue::kPlace: return "a structured value";
    case ExprValue::kString: return "a string";
    case ExprValue::kOrdinal: break;
  }
  switch (v.ordinal) {
    case TypeKind::kChar: return "a char";
    case TypeKind::kBoolean: return "a boolean";
    case TypeKind::kEnum: return "an enumeration value";
    default: return "an integer";
  }
}

bool is_integer(const ExprValue& v) {
  return v.kind == ExprValue::kOrdinal && v.ordinal == TypeKind::kInteger;
}
bool is_number(const ExprValue& v) {
  return is_integer(v) || v.kind == ExprValue::kReal;
}
// Valid only after is_number() has accepted the value; for other kinds the fields read here do not
// hold a number.
double as_real(const ExprValue& v) {
  return v.kind == ExprValue::kReal ? v.real : static_cast<double>(v.value);
}

// Walks the node tree for one frame. place() turns a path into an address and a type, load() reads
// the value there, and eval() combines values. place() and eval() call each other, since an index
// can be an expression of its own. It holds only references, so it must not outlive the arguments
// of evaluate().
struct Evaluator {
  const Symbols& s;
  const Machine& m;
  const Frame& frame;
  const Expression& e;

  const ExprNode& at(int i) const { return e.nodes[static_cast<size_t>(i)]; }

  // Where the variable that a path names lies.
  Location place(int i) {
    const ExprNode& n = at(i);
    Location l;
    switch (n.kind) {
      case ExprNode::kName: {
        const SymVariable* v = visible_variable(s, frame, n.name);
        if (v == nullptr) {
          l.error = "unknown name " + n.name;
          return l;
        }
        return variable_location(s, m, frame, *v);
      }
      case ExprNode::kIndex: {
        l = place(n.kids[0]);
        // Each index goes one array level down, so a[i, j] is handled as a[i][j] and the element
        // type of one step has to be an array for the next.
        for (size_t k = 1; l.ok && k < n.kids.size(); ++k) {
          const SymType* t = find_type(s, l.type);
          if (t == nullptr || t->kind != TypeKind::kArray) return fail(l, "not an array");
          ExprResult index = eval(n.kids[k]);
          if (!index.ok) return fail(l, index.error);
          if (index.value.kind != ExprValue::kOrdinal) return fail(l, "index is not ordinal");
          long v = index.value.value;
          // Tested before the address is computed, so that an index out of bounds is reported
          // instead of reading a neighbouring variable.
          if (v < t->lo || v > t->hi) {
            return fail(l, "index " + ordinal_text(s, t->index, v) + " out of " +
                               ordinal_text(s, t->index, t->lo) + ".." +
                               ordinal_text(s, t->index, t->hi));
          }
          // The lower bound is subtracted first: with bounds 1..10 and a stride of 2, index 3 lies
          // (3 - 1) * 2 = 4 bytes in. The cast keeps the address within 64 KiB.
          l.address = static_cast<uint16_t>(l.address + (v - t->lo) * t->stride);
          l.type = t->elem;
        }
        return l;
      }
      case ExprNode::kField: {
        l = place(n.kids[0]);
        if (!l.ok) return l;
        const SymType* t = find_type(s, l.type);
        if (t == nullptr || t->kind != TypeKind::kRecord) return fail(l, "not a record");
        for (const SymField& f : t->fields) {
          if (same_name(f.name, n.name)) {
            l.address = static_cast<uint16_t>(l.address + f.offset);
            l.type = f.type;
            return l;
          }
        }
        return fail(l, "no field " + n.name);
      }
      case ExprNode::kDeref: {
        l = place(n.kids[0]);
        if (!l.ok) return l;
        const SymType* t = find_type(s, l.type);
        if (t != nullptr && t->kind == TypeKind::kFile) {
          l.type = t->target;  // the buffer variable lies at the file variable
          return l;
        }
        if (t == nullptr || t->kind != TypeKind::kPointer) return fail(l, "not a pointer");
        bool nil = false;
        // The location so far is where the pointer itself lies; from here on it is the block that
        // the pointer refers to.
        l.address = pointer_target(m, l.address, nil);
        if (nil) return fail(l, "nil pointer");
        l.type = t->target;
        return l;
      }
      default: l.error = "not a variable"; return l;
    }
  }

  // Takes the location by value and returns it marked as failed, so that a step can give up in one
  // statement.
  static Location fail(Location l, std::string why) {
    l.ok = false;
    l.error = std::move(why);
    return l;
  }

  // Reads a scalar, set or pointer at once but leaves a record, array or similar value as a
  // kPlace, which carries only its location. The location stays with the result in either case,
  // and value_text() then formats from memory.
  ExprResult load(const Location& l) {
    if (!l.ok) return failure_of(l.error);
    ExprResult r;
    r.ok = true;
    r.value.place = l;
    r.value.type = l.type;
    const SymType* t = resolved_type(s, l.type);
    if (is_ordinal(t)) {
      r.value.kind = ExprValue::kOrdinal;
      r.value.ordinal = t->kind;
      read_ordinal(s, m, l.type, l.address, r.value.value);
    } else if (t != nullptr && t->kind == TypeKind::kReal) {
      r.value.kind = ExprValue::kReal;
      r.value.real = load_real(m, l.address);
    } else if (t != nullptr && t->kind == TypeKind::kSet) {
      r.value.kind = ExprValue::kSet;
      r.value.bits = load64(m, l.address);
    } else if (t != nullptr && t->kind == TypeKind::kPointer) {
      bool nil = false;
      uint16_t target = pointer_target(m, l.address, nil);
      r.value.kind = ExprValue::kPointer;
      // Nil is kept as -1, which no 16-bit address can equal, so comparing two pointers needs no
      // special case for it.
      r.value.value = nil ? -1 : target;
    } else {
      r.value.kind = ExprValue::kPlace;
    }
    return r;
  }

  // A path's value: shown as it is where it is the whole expression (the views read
  // "undefined"), but a scalar without a value cannot be computed with.
  ExprResult operand(int i, ExprResult r) {
    // Without defined bits there is nothing to test, and a structured value is passed on unread.
    // The root is let through only when the path is the whole expression: x alone is shown, but x
    // + 1 is refused while x has no value.
    if (i == e.root || !r.ok || m.defined == nullptr || r.value.kind == ExprValue::kPlace) return r;
    int n = 0;
    switch (r.value.kind) {
      case ExprValue::kReal:
      case ExprValue::kSet: n = 8; break;
      case ExprValue::kPointer: n = 4; break;
      default:
        // The number of bytes the value occupies, each of which must be defined: one for a char or
        // boolean, two for other ordinals.
        n = r.value.ordinal == TypeKind::kChar || r.value.ordinal == TypeKind::kBoolean ? 1 : 2;
    }
    for (int k = 0; k < n; ++k) {
      uint16_t b = static_cast<uint16_t>(r.value.place.address + k);
      // Address 13, for example, is bit 5 of byte 1, and a set bit there means the byte has no
      // value.
      if (m.defined[b >> 3] >> (b & 7) & 1) return failure_of("undefined value");  // inverted
    }
    return r;
  }

  ExprResult eval(int i) {
    const ExprNode& n = at(i);
    switch (n.kind) {
      case ExprNode::kNumber: return ordinal(TypeKind::kInteger, n.value);
      case ExprNode::kReal: return real_value(n.real);
      case ExprNode::kChar: return ordinal(TypeKind::kChar, n.value);
      case ExprNode::kString: {
        ExprResult r;
        r.ok = true;
        r.value.kind = ExprValue::kString;
        r.value.text = n.name;
        return r;
      }
      case ExprNode::kNil: {
        ExprResult r;
        r.ok = true;
        r.value.kind = ExprValue::kPointer;
        r.value.value = -1;
        return r;
      }
      case ExprNode::kName: {
        ExprResult c;
        // A visible variable hides a constant of the same name, so the constants are consulted
        // only when no variable is found. unknown_name() applies the same two lookups.
        if (visible_variable(s, frame, n.name) == nullptr && constant(s, n.name, c)) return c;
        return operand(i, load(place(i)));
      }
      case ExprNode::kIndex:
      case ExprNode::kField:
      case ExprNode::kDeref: return operand(i, load(place(i)));
      case ExprNode::kUnary: return unary(n);
      case ExprNode::kBinary: return binary(n);
      case ExprNode::kSet: return set(n);
      case ExprNode::kRange: return failure_of("a range stands only in a set");
    }
    return failure_of("bad expression");
  }

  ExprResult unary(const ExprNode& n) {
    ExprResult r = eval(n.kids[0]);
    if (!r.ok) return r;
    ExprValue& v = r.value;
    if (n.op == 'n') {
      if (v.kind != ExprValue::kOrdinal || v.ordinal != TypeKind::kBoolean)
        return failure_of(std::string("not needs a boolean, not ") + kind_name(v));
      return boolean(v.value == 0);
    }
    if (!is_number(v)) return failure_of(std::string("sign before ") + kind_name(v));
    // Even a plus sign builds a new value. The result no longer has the variable's place, so it is
    // shown as a computed number and not formatted from memory.
    if (n.op == '+')
      return v.kind == ExprValue::kReal ? real_value(v.real) : ordinal(TypeKind::kInteger, v.value);
    return v.kind == ExprValue::kReal ? real_value(-v.real) : ordinal(TypeKind::kInteger, -v.value);
  }

  ExprResult set(const ExprNode& n) {
    ExprResult r;
    r.ok = true;
    r.value.kind = ExprValue::kSet;
    for (int k : n.kids) {
      const ExprNode& kid = at(k);
      // A single member is treated as a range whose two bounds are the same value, so one loop
      // serves both forms.
      ExprResult lo = eval(kid.kind == ExprNode::kRange ? kid.kids[0] : k);
      if (!lo.ok) return lo;
      ExprResult hi = kid.kind == ExprNode::kRange ? eval(kid.kids[1]) : lo;
      if (!hi.ok) return hi;
      for (const ExprResult* b : {&lo, &hi}) {
        if (b->value.kind != ExprValue::kOrdinal)
          return failure_of(std::string("a set holds ordinal values, not ") + kind_name(b->value));
        // Both bounds are checked even if the range is empty, and the shift below depends on it,
        // since a 64-bit word has only bits 0 to 63.
        if (b->value.value < 0 || b->value.value > 63)
          return failure_of("set element " + std::to_string(b->value.value) + " out of 0..63");
      }
      // The members' kind and type are kept for display. While no member has brought a type
      // number, each one replaces what the last one left.
      if (r.value.type == 0) {
        r.value.ordinal = lo.value.ordinal;
        r.value.type = lo.value.type;
      }
      // A range with lo above hi adds nothing. For [1, 3..5] the bits 1, 3, 4 and 5 are set, which
      // is 58. The constant must be 64 bits wide for members above 31.
      for (long e = lo.value.value; e <= hi.value.value; ++e) r.value.bits |= uint64_t{1} << e;
    }
    return r;
  }

  ExprResult binary(const ExprNode& n) {
    ExprResult a = eval(n.kids[0]);
    if (!a.ok) return a;
    // and, or: the right side only when the left does not decide, so that
    // (p <> nil) and (p^.key = 1) is safe.
    if (n.op == 'a' || n.op == 'o') {
      if (!is_boolean(a.value))
        return failure_of(std::string(n.op == 'a' ? "and" : "or") + " needs booleans, not " +
                          kind_name(a.value));
      // True when the left side settles the result: false for "and", true for "or". That value is
      // returned, and the right side is not evaluated, so an error in it does not show.
      if ((n.op == 'a') != (a.value.value != 0)) return boolean(a.value.value != 0);
      ExprResult b = eval(n.kids[1]);
      if (!b.ok) return b;
      if (!is_boolean(b.value))
        return failure_of(std::string(n.op == 'a' ? "and" : "or") + " needs booleans, not " +
                          kind_name(b.value));
      return boolean(b.value.value != 0);
    }
    ExprResult b = eval(n.kids[1]);
    if (!b.ok) return b;
    const ExprValue &x = a.value, &y = b.value;
    switch (n.op) {
      case '+':
      case '-':
      case '*':
        // On sets + is union, - is difference and * is intersection: [1, 2] * [2, 3] leaves [2].
        if (x.kind == ExprValue::kSet && y.kind == ExprValue::kSet) {
          ExprResult r = a;
          // The copy of the left operand still carries that variable's location. Without clearing
          // it, value_text() would show the variable in memory instead of the new set; the type is
          // kept so that members can be named.
          r.value.place = Location{};
          r.value.bits = n.op == '+'   ? x.bits | y.bits
                         : n.op == '-' ? x.bits & ~y.bits
                                       : x.bits & y.bits;
          return r;
        }
        if (!is_number(x) || !is_number(y))
          return failure_of(std::string("cannot use ") + n.op + " on " + kind_name(x) + " and " +
                            kind_name(y));
        // Two integers stay an integer, computed in a long without wrapping to 16 bits, so 32767 +
        // 1 gives 32768. One real operand makes the result real.
        if (is_integer(x) && is_integer(y)) {
          long v = n.op == '+'   ? x.value + y.value
                   : n.op == '-' ? x.value - y.value
                                 : x.value * y.value;
          return ordinal(TypeKind::kInteger, v);
        }
        return real_value(n.op == '+'   ? as_real(x) + as_real(y)
                          : n.op == '-' ? as_real(x) - as_real(y)
                                        : as_real(x) * as_real(y));
      case '/':
        if (!is_number(x) || !is_number(y))
          return failure_of(std::string("cannot divide ") + kind_name(x) + " by " + kind_name(y));
        // "/" gives a real even for two integers: 7 / 2 is 3.5, while 7 div 2 is 3.
        if (as_real(y) == 0) return failure_of("division by zero");
        return real_value(as_real(x) / as_real(y));
      case 'd':
      case 'm':
        if (!is_integer(x) || !is_integer(y))
          return failure_of(std::string(n.op == 'd' ? "div" : "mod") + " needs integers, not " +
                            kind_name(is_integer(x) ? y : x));
        // Has to precede the division, because integer division by zero is undefined in C++.
        if (y.value == 0) return failure_of("division by zero");
        return ordinal(TypeKind::kInteger, n.op == 'd' ? x.value / y.value : x.value % y.value);
      case 'i':
        if (y.kind != ExprValue::kSet)
          return failure_of(std::string("in needs a set on its right, not ") + kind_name(y));
        if (x.kind != ExprValue::kOrdinal)
          return failure_of(std::string("in needs an ordinal on its left, not ") + kind_name(x));
        // The range is tested first because shifting by a negative count or by 64 and more is
        // undefined. A value outside 0..63 is simply not a member, not an error.
        return boolean(x.value >= 0 && x.value <= 63 && (y.bits >> x.value & 1));
      default: return compare(n.op, x, y);
    }
  }

  static bool is_boolean(const ExprValue& v) {
    return v.kind == ExprValue::kOrdinal && v.ordinal == TypeKind::kBoolean;
  }

  // The characters of a string constant or of a variable that is an array of char.
  bool chars_of(const ExprValue& v, std::string& out) {
    if (v.kind == ExprValue::kString) {
      out = v.text;
      return true;
    }
    if (v.kind != ExprValue::kPlace) return false;
    const SymType* t = find_type(s, v.place.type);
    long length = 0;
    if (t != nullptr && t->kind == TypeKind::kString) {
      length = t->length;
    } else if (t != nullptr && t->kind == TypeKind::kArray && t->stride == 1) {
      const SymType* e = resolved_type(s, t->elem);
      if (e == nullptr || e->kind != TypeKind::kChar) return false;
      length = t->hi - t->lo + 1;
    }
    // Also turns away types that are neither a string nor such an array, for which the length is
    // still 0.
    if (length < 1) return false;
    out.clear();
    for (long i = 0; i < length; ++i)
      out += static_cast<char>(load8(m, static_cast<uint16_t>(v.place.address + i)));
    return true;
  }

  // Strings, numbers and ordinals are reduced to an order of -1, 0 or 1, which the switch at the
  // end turns into the answer. Sets and pointers have no such order and answer directly.
  ExprResult compare(char op, const ExprValue& x, const ExprValue& y) {
    int order = 0;  // -1, 0, 1
    bool ordered = true;
    std::string a, b;
    // At least one side has to be a string constant; the other may be a variable holding
    // characters. Two array variables do not get in here.
    if ((x.kind == ExprValue::kString || y.kind == ExprValue::kString) && chars_of(x, a) &&
        chars_of(y, b)) {
      if (a.size() != b.size())
        return failure_of("cannot compare strings of " + std::to_string(a.size()) + " and " +
                          std::to_string(b.size()) + " characters");
      // Characters compare as unsigned codes, so those above 127 sort after the letters.
      order = a < b ? -1 : a > b;
    } else if (is_number(x) && is_number(y)) {
      if (is_integer(x) && is_integer(y))
        order = x.value < y.value ? -1 : x.value > y.value;
      else
        order = as_real(x) < as_real(y) ? -1 : as_real(x) > as_real(y);
    } else if (x.kind == ExprValue::kOrdinal && y.kind == ExprValue::kOrdinal &&
               x.ordinal == y.ordinal) {
      order = x.value < y.value ? -1 : x.value > y.value;
    } else if (x.kind == ExprValue::kSet && y.kind == ExprValue::kSet) {
      ordered = false;
      switch (op) {
        case '=': return boolean(x.bits == y.bits);
        case '#': return boolean(x.bits != y.bits);
        // For sets <= means that the left one is contained in the right: no member remains once
        // the right side's are removed. >= is the same with the sides exchanged.
        case 'l': return boolean((x.bits & ~y.bits) == 0);
        case 'g': return boolean((y.bits & ~x.bits) == 0);
        default: return failure_of("sets are compared with = <> <= >= only");
      }
    } else if (x.kind == ExprValue::kPointer && y.kind == ExprValue::kPointer) {
      ordered = false;
      if (op == '=') return boolean(x.value == y.value);
      if (op == '#') return boolean(x.value != y.value);
      return failure_of("pointers are compared with = and <> only");
    } else {
      return failure_of(std::string("cannot compare ") + kind_name(x) + " with " + kind_name(y));
    }
    (void)ordered;
    switch (op) {
      case '=': return boolean(order == 0);
      case '#': return boolean(order != 0);
      case '<': return boolean(order < 0);
      case 'l': return boolean(order <= 0);
      case '>': return boolean(order > 0);
      case 'g': return boolean(order >= 0);
    }
    return failure_of("bad relation");
  }
};

std::string char_text(long c) {
  // Printable ASCII is shown in quotes, with the quote itself written as a doubled one; other
  // codes appear as a number, so a line feed is #10.
  if (c >= 32 && c < 127)
    return c == '\'' ? "''''" : "'" + std::string(1, static_cast<char>(c)) + "'";
  return "#" + std::to_string(c);
}

std::string ordinal_value_text(const Symbols& s, TypeKind kind, int type, long v) {
  // A known type decides the text, so that an enumeration value can appear under its name; the
  // kind serves only for values without one.
  if (type != 0 && find_type(s, type) != nullptr) return ordinal_text(s, type, v);
  switch (kind) {
    case TypeKind::kChar: return char_text(v);
    case TypeKind::kBoolean: return v != 0 ? "true" : "false";
    default: return std::to_string(v);
  }
}

}  // namespace

Expression parse_expression(std::string_view text) {
  Expression e;
  e.text = std::string(text);
  // The parser gets a view of e.text, not of the argument, and fills e.nodes directly.
  Parser p{e.text, 0, e.nodes, {}, 0};
  if (!p.more()) {
    e.error = "empty expression";
    return e;
  }
  int root = p.expression();
  // The grammar stops at the first thing it cannot use, so leftover text is an error of its own:
  // "a b" gives "unexpected 'b'".
  if (!p.failed() && p.more()) p.fail("unexpected " + p.near());
  if (p.failed()) {
    e.error = p.error;
    // The nodes of a failed parse may refer to operand -1, so none are left for unknown_name() or
    // an evaluator to follow.
    e.nodes.clear();
    return e;
  }
  e.root = root;
  return e;
}

// Looks names up for a procedure without reading memory, so it can be used before that procedure
// has a frame. Field names are not checked, since they sit in field nodes. Names were added in the
// order written, so the leftmost unknown one is returned, or an empty string.
std::string unknown_name(const Symbols& s, const Expression& e, int proc) {
  Frame f;
  f.proc = proc;
  for (const ExprNode& n : e.nodes) {
    ExprResult c;
    if (n.kind == ExprNode::kName && visible_variable(s, f, n.name) == nullptr &&
        !constant(s, n.name, c))
      return n.name;
  }
  return {};
}

ExprResult evaluate(const Symbols& s, const Machine& m, const Frame& frame, const Expression& e) {
  // A parse error comes out as an evaluation error, so callers need to look at only one result.
  if (!e.ok()) return failure_of(e.error);
  Evaluator ev{s, m, frame, e};
  return ev.eval(e.root);
}

ExprResult evaluate(const Symbols& s, const Machine& m, const Frame& frame, std::string_view text) {
  return evaluate(s, m, frame, parse_expression(text));
}

std::string value_text(const Symbols& s, const Machine& m, const ExprValue& v, int limit) {
  // A result that still has its place is formatted from memory by its declared type, and only
  // there does the limit apply. Everything below handles computed values and constants.
  if (v.place.ok) return format_value(s, m, v.place.type, v.place.address, limit);
  switch (v.kind) {
    case ExprValue::kOrdinal: return ordinal_value_text(s, v.ordinal, v.type, v.value);
    case ExprValue::kReal: return real_text(v.real);
    case ExprValue::kPointer: return v.value < 0 ? "nil" : "^" + std::to_string(v.value);
    case ExprValue::kSet: {
      const SymType* t = find_type(s, v.type);
      // The type may be that of a set variable, as in s + [1], or that of a member, as set()
      // records it. The members' names come from the base type in the first case.
      int type = t != nullptr && t->kind == TypeKind::kSet ? t->base : v.type;
      std::string out = "[";
      for (int e = 0; e < 64; ++e) {
        if (!(v.bits >> e & 1)) continue;
        int last = e;
        while (last + 1 < 64 && (v.bits >> (last + 1) & 1)) ++last;
        if (out.size() > 1) out += ", ";
        out += ordinal_value_text(s, v.ordinal, type, e);
        // A run of three or more members is shortened to a range and a run of two is listed:
        // members 1, 2, 3, 5 and 6 appear as [1..3, 5, 6].
        if (last > e)
          out += (last > e + 1 ? ".." : ", ") + ordinal_value_text(s, v.ordinal, type, last);
        e = last;
      }
      return out + "]";
    }
    case ExprValue::kString: {
      std::string out = "'";
      for (char c : v.text) out += c == '\'' ? "''" : std::string(1, c);
      return out + "'";
    }
    case ExprValue::kPlace: break;
  }
  return "?";
}

// Writes to error only on failure, and a false condition returns false as well. A caller has to
// pass in an empty string to tell the two apart.
bool condition_holds(const ExprResult& r, std::string& error) {
  if (!r.ok) {
    error = r.error;
    return false;
  }
  if (r.value.kind != ExprValue::kOrdinal || r.value.ordinal != TypeKind::kBoolean) {
    error = std::string("the condition is ") + kind_name(r.value) + ", not a boolean";
    return false;
  }
  return r.value.value != 0;
}

}  // namespace zuvu
