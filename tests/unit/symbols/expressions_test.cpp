#include "symbols/expressions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "symbols/stopped_program.h"

namespace zuvu {
namespace {

class Expressions : public StoppedProgram {};

struct Case {
  const char* text;
  const char* value;  // the value's text, or the error when it fails
  bool ok = true;
};

// Stopped in inner, nested in fact: i = -42, x = 3.14, b = true, col = blue, sr = 9, lc = 'q',
// cs = [red, blue], ns = [1, 3..5], arr = (7, 0, -1), pr = (green, 4), p^ = (10, ^(20, nil)),
// fact's n = 5, inner's v a var parameter for i.
TEST_F(Expressions, EvaluateOverTheStoppedProgram) {
  const std::string deep(200, '(');
  const std::vector<Case> cases = {
      {"i", "-42"},
      {"i + 50", "8"},
      {"i * 2 div 4", "-21"},
      {"-i mod 5", "2"},  // the sign applies to the whole term: -(i mod 5)
      {"7 / 2", "3.5"},
      {"x > 3", "true"},
      {"x * 2", "6.28"},
      {"arr[1] = 7", "true"},
      {"arr[n - 3]", "0"},  // n is fact's, seen from inner
      {"arr", "(7, 0, -1)"},
      {"p^.next^.key", "20"},
      {"(p <> nil) and (p^.next^.next = nil)", "true"},
      {"col = blue", "true"},
      {"col in [red, green]", "false"},
      {"blue in cs", "true"},
      {"3 in ns", "true"},
      {"ns * [1..3]", "[1, 3]"},
      {"[1, 3..5] <= ns", "true"},
      {"not b or (i < 0)", "true"},
      {"lc = 'q'", "true"},
      {"v + 2", "-40"},
      {"maxint - sr", "32758"},
      {"pr.n", "4"},
      // Right sides that would fail are not evaluated once the left decides.
      {"false and (p^.next^.next^.key = 1)", "false"},
      {"arr[4]", "index 4 out of 1..3", false},
      {"p^.next^.next^.key", "nil pointer", false},
      {"pr.n + pr.c", "cannot use + on an integer and an enumeration value", false},
      {"i = 'a'", "cannot compare an integer with a char", false},
      {"i div (sr - 9)", "division by zero", false},
      {"i and b", "and needs booleans, not an integer", false},
      {"zz = 1", "unknown name zz", false},
      {"pr.z", "no field z", false},
      {"i^", "not a pointer", false},
      {"i +", "operand expected at the end", false},
      {"(i", "')' expected at the end", false},
      {"i = = 3", "operand expected at '='", false},
      {"arr[1", "']' expected at the end", false},
      {"i 3", "unexpected '3'", false},
      {"  ", "empty expression", false},
      {"str = 'ab'", "cannot compare strings of 5 and 2 characters", false},
      {"'ab' < 'ac'", "true"},
      {"'it''s'", "'it''s'"},
      {"s = 'x''y'", "true"},  // inner's value parameter, a string of 3
      {"s = 'xy'", "cannot compare strings of 3 and 2 characters", false},
      {"''", "an empty string", false},
      {"99999", "integer constant too large: 99999", false},
      {"[64]", "set element 64 out of 0..63", false},
      {deep.c_str(), "expression nested too deeply", false},
  };
  std::vector<uint8_t> before(m.mem, m.mem + kMemoryBytes);
  for (const Case& c : cases) {
    ExprResult r = evaluate(s, m, inner(), c.text);
    if (c.ok) {
      EXPECT_TRUE(r.ok) << c.text << ": " << r.error;
      if (r.ok) {
        EXPECT_EQ(value_text(s, m, r.value), c.value) << c.text;
      }
    } else {
      EXPECT_FALSE(r.ok) << c.text;
      EXPECT_EQ(r.error, c.value) << c.text;
    }
  }
  // Evaluating reads the store and never writes it.
  EXPECT_EQ(std::memcmp(before.data(), m.mem, before.size()), 0);
}

TEST_F(Expressions, ConditionsAndNamesCheckedBeforeARun) {
  std::string error;
  EXPECT_TRUE(condition_holds(evaluate(s, m, inner(), "i = -42"), error));
  EXPECT_FALSE(condition_holds(evaluate(s, m, inner(), "i"), error));
  EXPECT_EQ(error, "the condition is an integer, not a boolean");
  EXPECT_FALSE(condition_holds(evaluate(s, m, inner(), "q > 1"), error));
  EXPECT_EQ(error, "unknown name q");

  // Names are checked against the procedure the expression will be evaluated in.
  EXPECT_EQ(unknown_name(s, parse_expression("zz + i"), 0), "zz");
  EXPECT_EQ(unknown_name(s, parse_expression("n > 1"), 0), "n");  // fact's, not the program's
  EXPECT_EQ(unknown_name(s, parse_expression("(n > 1) and (col = red)"), 2), "");
  EXPECT_EQ(unknown_name(s, parse_expression("pr.anything"), 0), "");  // fields at run time
}

}  // namespace
}  // namespace zuvu
