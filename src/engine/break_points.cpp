/*
 * Turns the text a user gives for a break point (condition, hit count, log message) into parsed
 * form, then decides at each arrival whether to pass, log or stop. The setters and check_names
 * return an empty string on success and the error text otherwise. The parsed parts stay in the
 * BreakPoint, where reach reads them and updates the hit count, and log_text renders the message
 * pieces. An Expression that is not ok() doubles as "none": no condition, or a piece of plain
 * text.
 */
#include "engine/break_points.h"

#include <cctype>
#include <cstdlib>

#include "symbols/values.h"

namespace zuvu {

namespace {

std::string_view trim(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

bool take(std::string_view& t, std::string_view prefix) {
  if (t.substr(0, prefix.size()) != prefix) return false;
  t.remove_prefix(prefix.size());
  return true;
}

}  // namespace

// The old condition is dropped first, so after a parse error the break point is unconditional.
// Clearing error_told lets a new condition report its own evaluation failure.
std::string set_condition(BreakPoint& b, std::string_view text) {
  b.condition = Expression{};
  b.error_told = false;
  if (trim(text).empty()) return {};
  Expression e = parse_expression(trim(text));
  if (!e.ok()) return "bad condition " + std::string(trim(text)) + ": " + e.error;
  b.condition = std::move(e);
  return {};
}

std::string set_hit_condition(BreakPoint& b, std::string_view text) {
  b.rule = HitRule::kAlways;
  b.count = 0;
  std::string_view t = trim(text);
  if (t.empty()) return {};
  HitRule rule = HitRule::kOnly;
  long bias = 0;
  // Longer operators are tried before their prefixes: taking ">" first would leave "=3" of ">=3",
  // which fails the digit test. A bare number means the same as "=".
  if (take(t, "%")) {
    rule = HitRule::kEvery;
  } else if (take(t, ">=")) {
    rule = HitRule::kFrom;
  } else if (take(t, ">")) {
    rule = HitRule::kFrom;
    // "More than n" is stored as "from n + 1": ">3" gives count 4.
    bias = 1;
  } else if (!take(t, "==")) {
    take(t, "=");
  }
  t = trim(t);
  std::string digits(t);
  char* end = nullptr;
  long n = std::strtol(digits.c_str(), &end, 10);
  // The digit test refuses the sign that strtol would accept, and an overflowing number comes back
  // above the upper limit. A count of at least 1 also keeps the modulo in reach from dividing by
  // zero.
  if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0])) || *end != '\0' ||
      n < 1 || n > 1000000000) {
    return "bad hit count " + std::string(trim(text)) +
           ": a number from 1, after =, >, >= or % (every nth)";
  }
  b.rule = rule;
  b.count = n + bias;
  return {};
}

std::string set_log_message(BreakPoint& b, std::string_view text) {
  b.log.clear();
  b.logs = !text.empty();
  std::string literal;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A doubled brace stands for one literal brace; a single '}' outside a hole is kept as text.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      literal += c;
      ++i;
    } else if (c == '{') {
      size_t close = text.find('}', i + 1);
      if (close == std::string_view::npos) {
        b.log.clear();
        b.logs = false;
        return "bad log message: '{' without '}'";
      }
      Expression e = parse_expression(text.substr(i + 1, close - i - 1));
      if (!e.ok()) {
        std::string hole(text.substr(i + 1, close - i - 1));
        b.log.clear();
        b.logs = false;
        return "bad log message {" + hole + "}: " + e.error;
      }
      if (!literal.empty()) b.log.push_back({std::move(literal), {}});
      // A moved-from string has no specified content, so it is emptied before reuse.
      literal.clear();
      b.log.push_back({{}, std::move(e)});
      i = close;
    } else {
      literal += c;
    }
  }
  if (!literal.empty()) b.log.push_back({std::move(literal), {}});
  return {};
}

std::string check_names(const Symbols& s, const BreakPoint& b, int proc) {
  if (b.condition.ok()) {
    std::string name = unknown_name(s, b.condition, proc);
    if (!name.empty()) return "bad condition " + b.condition.text + ": unknown name " + name;
  }
  for (const LogPiece& p : b.log) {
    if (!p.expression.ok()) continue;
    std::string name = unknown_name(s, p.expression, proc);
    if (!name.empty()) return "bad log message {" + p.expression.text + "}: unknown name " + name;
  }
  return {};
}

Reached reach(BreakPoint& b, const Symbols* s, const Machine& m, std::string& error) {
  if (b.condition.ok()) {
    if (s == nullptr || !s->present) return Reached::kPass;
    std::string why;
    if (!condition_holds(evaluate(*s, m, current_frame(*s, m), b.condition), why)) {
      // A failed evaluation counts as false and is told once, until the condition is set again.
      if (!why.empty() && !b.error_told) {
        error = "condition " + b.condition.text + ": " + why;
        b.error_told = true;
      }
      return Reached::kPass;
    }
  }
  // Only arrivals whose condition holds are counted, so "%3" acts on the 3rd, 6th and 9th of
  // those.
  ++b.hits;
  bool now = true;
  switch (b.rule) {
    case HitRule::kAlways: break;
    case HitRule::kOnly: now = b.hits == b.count; break;
    case HitRule::kFrom: now = b.hits >= b.count; break;
    case HitRule::kEvery: now = b.hits % b.count == 0; break;
  }
  if (!now) return Reached::kPass;
  return b.logs ? Reached::kLog : Reached::kStop;
}

std::string log_text(const BreakPoint& b, const Symbols* s, const Machine& m) {
  std::string out;
  for (const LogPiece& p : b.log) {
    if (!p.expression.ok()) {
      out += p.text;
      continue;
    }
    if (s == nullptr || !s->present) {
      out += "{" + p.expression.text + ": no debug symbols}";
      continue;
    }
    ExprResult r = evaluate(*s, m, current_frame(*s, m), p.expression);
    // A failed expression puts its error in braces within the message, and the rest is still
    // rendered.
    out += r.ok ? value_text(*s, m, r.value) : "{" + p.expression.text + ": " + r.error + "}";
  }
  return out;
}

}  // namespace zuvu
