#include "compiler/parser.h"

#include "compiler/parser_state.h"

namespace zuvu::pc {

void parse_program(const Source& source, const std::vector<Token>& tokens, Diagnostics& diags,
                   Program& program) {
  // The first pass reports; later passes only refine the value ranges (for ISO mod without its
  // correction and index checks that cannot fail) until they agree with what they assumed.
  detail::RangeMap hints;
  for (int pass = 0;; ++pass) {
    Program scratch;
    Diagnostics quiet(source);
    detail::Parser p(source, tokens, pass == 0 ? diags : quiet, scratch, hints);
    p.run();
    p.finish();
    if (diags.errors()) return;
    if (p.results_ == hints) break;
    // A program the machine cannot hold is reported as it is; refining it gains nothing.
    if (scratch.code.instructions() + 3 > 2001) break;
    detail::RangeMap next = p.results_;
    if (pass >= 5) {
      // Still growing: whatever changed may hold anything.
      for (auto& [key, r] : next) {
        auto it = hints.find(key);
        if (it == hints.end() || !(it->second == r)) r.full = true;
      }
    }
    hints = next;
    if (pass > 20) break;
  }
  Diagnostics quiet(source);
  detail::Parser p(source, tokens, quiet, program, hints);
  p.run();
  p.finish();
}

}  // namespace zuvu::pc
