// Debugging at full speed until something can stop the run. While the engine says that only
// some source-line marks can stop it (a run to break points, nothing stepping, no pause
// pending), the loop runs a second decoding of the code in which only those marks call the
// engine and every other mark does nothing, fused and jumped over as with debugging off. The
// decoding with every mark hooked takes over again after any mark that calls the engine, or at
// once when interrupt_fast_run is called: from the front end's own thread when a request
// arrives, or from the watcher of its terminal when a key is typed.
#pragma once

#include <memory>

#include "engine/source_lines.h"
#include "interp/decode.h"
#include "runtime/state.h"

namespace zuvu {

// Makes a run in the fast decoding go on in the hooked one from its next instruction. Safe from
// any thread; does nothing while no run is fast.
void interrupt_fast_run();

// The two decodings of one run of the loop.
struct FastRun {
  Decoded* hooked = nullptr;  // every mark calls the engine
  const void* const* labels = nullptr;
  const void* look = nullptr;  // the handler that goes on in the hooked decoding
  std::unique_ptr<Decoded[]> fast;
  bool fast_current = false;  // `fast` decodes `stops`
  bool lines_read = false;
  bool stops[kCodeRecords] = {};
  int16_t line[kCodeRecords] = {};  // each mark's source line
  LineNumberBlock block;

  FastRun(Decoded* hooked_code, const void* const* handler_labels, const void* look_label)
      : hooked(hooked_code), labels(handler_labels), look(look_label) {}
  ~FastRun();
};

// After a mark called the engine, or after an interrupt: the decoding the run goes on in,
// the fast one where only some marks can stop it from here, the hooked one otherwise.
const Decoded* choose_decoding(FastRun& run, State& st);
// The run leaves the fast decoding (an interrupt, the end of the loop).
void leave_fast(FastRun& run);

}  // namespace zuvu
