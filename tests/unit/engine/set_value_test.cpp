// Setting variables at the stops of a compiled program, as both front ends do: values outside a
// variable's type, or outside a range that the compiled code relies on where it stands, are
// refused; the others are set, and the program goes on with them.
#include "engine/set_value.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/compiled_run.h"
#include "engine/engine.h"
#include "runtime/state.h"
#include "symbols/expressions.h"
#include "symbols/values.h"

namespace zuvu {
namespace {

// The checks of a[k], a[i], u[c] and a[f] are left out: k is 3, i runs over 1..10 in its loop,
// c over 'a'..'e' in its, and f returns 4. Nothing relies on m.
constexpr const char* kGuard =
    "program guard(output);\n"
    "var a: array [0..10] of integer;\n"
    "    i, k, m: integer;\n"
    "    c: char;\n"
    "    u: array ['a'..'e'] of integer;\n"
    "    s: 1..20;\n"
    "    r: real;\n"
    "function f: integer;\n"
    "begin\n"
    "  f := 4\n"  // line 10
    "end;\n"
    "begin\n"
    "  k := 3;\n"
    "  m := 7; s := 1; r := 0.5;\n"
    "  for i := 1 to 10 do\n"  // line 15
    "    a[i] := i;\n"         // line 16
    "  for c := 'a' to 'e' do\n"
    "    u[c] := ord(c);\n"                                            // line 18
    "  writeln(a[k]:1, a[f]:2, a[10]:3, u['b']:3, m:4, s:3, r:4:1)\n"  // 19
    "end.\n";

struct Set {
  int line;  // at the first stop there
  const char* path;
  const char* text;
  const char* error;  // empty: set
};

const Set kSets[] = {
    // Before the loops run: their variables are free, the others are not.
    {15, "i", "50", ""},
    {15, "c", "'z'", ""},
    {15, "k", "4", "value out of the range the compiled code relies on: 3..3"},
    {15, "k", "-3", "value out of the range the compiled code relies on: 3..3"},
    {15, "k", "x", "not an integer: x"},
    {15, "k", "70000", "integer out of range -32768..32767: 70000"},
    {15, "k", "3", ""},
    {15, "m", "100", ""},
    {15, "s", "30", "value out of range 1..20: 30"},
    {15, "s", "20", ""},
    {15, "r", "2.5", ""},
    // In the loops' bodies, their control variables are held to the loops' bounds.
    {16, "i", "11", "value out of the range the compiled code relies on: 1..10"},
    {16, "i", "0", "value out of the range the compiled code relies on: 1..10"},
    {16, "i", "9", ""},
    {18, "c", "'z'", "value out of the range the compiled code relies on: 'a'..'e'"},
    {18, "c", "#96", "value out of the range the compiled code relies on: 'a'..'e'"},
    {18, "c", "'b'", ""},
    // After them, a[10] is free.
    {19, "a[10]", "-1", ""},
    {19, "i", "-300", ""},
    // The function's result, in the function.
    {10, "f", "5", "value out of the range the compiled code relies on: 4..4"},
    {10, "f", "4", ""},
};

struct Script final : FrontEnd {
  State* st = nullptr;
  std::vector<int> stops;  // the lines, and after each stop at line 16 the value of i there
  std::set<int> seen;
  std::vector<std::string> failures;
  size_t tried = 0;

  Command stopped(StopReason, SourceLine at) override {
    const Symbols& s = *st->engine.symbols;
    Machine& m = st->machine;
    stops.push_back(at.line);
    if (at.line == 16)
      stops.push_back(load16(m, evaluate_path(s, m, current_frame(s, m), "i").address));
    if (!seen.insert(at.line).second) return Command::kContinue;
    for (const Set& c : kSets) {
      if (c.line != at.line) continue;
      ++tried;
      Location l = evaluate_path(s, m, current_frame(s, m), c.path);
      std::string error;
      if (!l.ok) {
        failures.push_back(std::string(c.path) + ": " + l.error);
        continue;
      }
      set_value(*st, s, l.address, l.type, c.text, error);
      if (error != c.error) {
        failures.push_back(std::to_string(at.line) + " " + c.path + " := " + c.text + ": " +
                           (error.empty() ? "set" : error));
      }
    }
    return Command::kContinue;
  }
};

TEST(SetValue, RefusedOutsideTheTypeAndTheRangesTheCodeReliesOn) {
  CompiledRun r;
  Script script;
  script.st = &r.st;
  int status = r.run(kGuard, script, [](DebugEngine& e) {
    for (int16_t line : {10, 15, 16, 18, 19}) e.add_break_point(line);
  });
  ASSERT_FALSE(r.symbols.ranges.empty());
  const std::string& output = r.output;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(script.failures, std::vector<std::string>{});
  EXPECT_EQ(script.tried, std::size(kSets));
  // i set to 9 at the loop's first stop: one more round; c to 'b': four more.
  EXPECT_EQ(script.stops, (std::vector<int>{15, 16, 1, 16, 10, 18, 18, 18, 18, 19, 10}));
  EXPECT_NE(output.find("0 0 -1 98 100 20 2.5"), std::string::npos) << output;
}

}  // namespace
}  // namespace zuvu
