// What the debuggers show of a conformant array parameter at a stop in its routine: its bound
// identifiers, and the array with the actual's bounds (read from the parameter's descriptor, each
// dimension's), also an element of it or of a row.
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
    "var a: array [1..5] of integer; i: integer; g: array [0..1, 2..3] of integer;\n"
    "  s: packed array [1..3] of char;\n"
    "procedure q(var x: array [lo..hi: integer] of integer;\n"
    "            var z: array [l1..h1: integer; l2..h2: integer] of integer;\n"
    "            p: packed array [m..n: integer] of char);\n"
    "begin\n"
    "  writeln(x[lo] + z[h1, l2])\n"  // line 8
    "end;\n"
    "begin\n"
    "  for i := 1 to 5 do a[i] := i;\n"
    "  g[0, 2] := 1; g[0, 3] := 2; g[1, 2] := 3; g[1, 3] := 4; s := 'abc';\n"
    "  q(a, g, s)\n"
    "end.\n";

struct Script final : FrontEnd {
  State* st = nullptr;
  std::vector<std::string> shown;

  Command stopped(StopReason, SourceLine at) override {
    if (at.line != 8) return Command::kContinue;
    const Symbols& s = *st->engine.symbols;
    const Machine& m = st->machine;
    for (const char* path : {"lo", "hi", "x", "x[5]", "x[6]", "z", "z[1]", "z[1, 3]", "p"}) {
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
  int status = r.run(kProgram, script, [](DebugEngine& e) { e.add_break_point(8); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(script.shown,
            (std::vector<std::string>{"lo 1", "hi 5", "x (1, 2, 3, 4, 5)", "x[5] 5",
                                      "x[6] error: index 6 out of 1..5", "z ((1, 2), (3, 4))",
                                      "z[1] (3, 4)", "z[1, 3] 4", "p 'abc'"}));
  EXPECT_NE(r.output.find("4"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace zuvu
