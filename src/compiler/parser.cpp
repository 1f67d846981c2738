#include "compiler/parser.h"

#include "compiler/parser_state.h"

namespace zuvu::pc {

void parse_program(const Source& source, const std::vector<Token>& tokens, Diagnostics& diags,
                   Program& program) {
  // The first walk reports, and collects the stores for the value-range analysis; the code is
  // generated under the solved ranges, and again with a range widened if what the code stores
  // does not lie within it (so the code holds whatever the analysis missed).
  detail::RangeMap hints;
  detail::RangeDeps deps;
  {
    Program scratch;
    scratch.undefined_marks = program.undefined_marks;
    detail::Parser p(source, tokens, diags, scratch, hints);
    p.collect_ = true;
    p.run();
    p.finish();
    if (diags.errors()) return;
    hints = p.solve_ranges();
    deps = p.range_deps();
    for (const auto& [key, r] : p.results_) {
      if (key < 0) hints[key] = r;  // facts of the walk itself (whether input is looked at)
    }
  }
  for (int attempt = 0;; ++attempt) {
    Program out;
    out.undefined_marks = program.undefined_marks;
    Diagnostics quiet(source);
    detail::Parser p(source, tokens, quiet, out, hints);
    p.deps_ = &deps;
    p.run();
    p.finish();
    if (detail::Parser::ranges_hold(p.results_, hints)) {
      p.note_relied_ranges(deps);
      program = std::move(out);
      return;
    }
    if (attempt >= 2) {
      // Nothing assumed at all: such code holds whatever it stores.
      for (auto& [key, r] : hints) {
        if (key >= 0) r.full = true;
      }
    }
  }
}

}  // namespace zuvu::pc
