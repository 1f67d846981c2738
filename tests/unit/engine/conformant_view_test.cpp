// What the debuggers show of a conformant array parameter at a stop in its routine: its bound
// identifiers with the actual's bounds, and the array itself without elements (the symbols give
// it none), an index into it refused with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiled_run.h"
#include "engine/engine.h"
#include "runtime/state.h"
#include "symbols/values.h"

namespace zuvu {
namespace {

constexpr const char* kProgram =
    "program view(output);\n"
    "var a: array [1..5] of integer; i: integer;\n"
    "procedure q(var x: array [lo..hi: integer] of integer;\n"
    "            y: array [l..h: integer] of integer);\n"
    "begin\n"
    "  writeln(x[lo] + y[h])\n"  // line 6
    "end;\n"
    "begin\n"
    "  for i := 1 to 5 do a[i] := i;\n"
    "  q(a, a)\n"
    "end.\n";

struct Script final : FrontEnd {
  State* st = nullptr;
  std::vector<std::string> shown;

  Command stopped(StopReason, SourceLine at) override {
    if (at.line != 6) return Command::kContinue;
    const Symbols& s = *st->engine.symbols;
    const Machine& m = st->machine;
    for (const char* path : {"lo", "hi", "l", "h", "x", "y", "x[1]"}) {
      Location l = evaluate_path(s, m, current_frame(s, m), path);
      shown.push_back(std::string(path) + " " +
                      (l.ok ? format_value(s, m, l.type, l.address) : "error: " + l.error));
    }
    return Command::kContinue;
  }
};

TEST(ConformantView, BoundsShownTheArrayWithoutElements) {
  CompiledRun r;
  Script script;
  script.st = &r.st;
  int status = r.run(kProgram, script, [](DebugEngine& e) { e.add_break_point(6); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(script.shown, (std::vector<std::string>{"lo 1", "hi 5", "l 1", "h 5", "x ()", "y ()",
                                                    "x[1] error: index 1 out of 0..-1"}));
  EXPECT_NE(r.output.find("6"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace zuvu
