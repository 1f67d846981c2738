// Break points as the engine keeps them: by line or by routine, each with an optional
// condition, hit count and log message, parsed when they are set and checked when the run
// reaches their mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "symbols/expressions.h"
#include "symbols/symbols.h"

namespace zuvu {

// When a break point whose condition holds stops, counted in such hits from 1.
enum class HitRule : uint8_t {
  kAlways,
  kOnly,   // on the nth hit only ("n", "=n", "==n")
  kFrom,   // from the nth hit on (">=n"; ">n" is from n + 1)
  kEvery,  // on every nth hit ("%n")
};

// A log message: text with {expression} holes; {{ and }} stand for braces.
struct LogPiece {
  std::string text;  // literal text, when expression is not ok
  Expression expression;
};

struct BreakPoint {
  int id = 0;
  int16_t line = -1;     // a line break point, or
  int routine = -1;      // the code address of the mark that starts a routine's body
  int mark = -1;         // a line break point that stops only at this mark (its first statement's)
  Expression condition;  // none when its text is empty
  HitRule rule = HitRule::kAlways;
  long count = 0;
  bool logs = false;  // a log point: prints and goes on
  std::vector<LogPiece> log;
  long hits = 0;            // times reached with its condition holding
  bool error_told = false;  // an evaluation error has been reported once
};

// Each returns the reason the text is refused, empty when it is taken.
std::string set_condition(BreakPoint& b, std::string_view text);
std::string set_hit_condition(BreakPoint& b, std::string_view text);
std::string set_log_message(BreakPoint& b, std::string_view text);
// Why the condition or the log message cannot be evaluated in the procedure (a name it does
// not see); empty when both can.
std::string check_names(const Symbols& s, const BreakPoint& b, int proc);

// What reaching a break point's mark did.
enum class Reached : uint8_t { kPass, kStop, kLog };
// Checks the condition and the count at the break point's mark (counting the hit); `error`
// tells of a condition that could not be evaluated (the run then passes).
Reached reach(BreakPoint& b, const Symbols* s, const Machine& m, std::string& error);
// The log message with its holes filled in from the stopped program.
std::string log_text(const BreakPoint& b, const Symbols* s, const Machine& m);

}  // namespace zuvu
