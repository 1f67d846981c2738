// Recording a debugged run for stepping backwards: the engine's run record, fed by the store
// writes that the tracked loop notes. A host starts it once the program is loaded; while it is
// off the run is not tracked for it and nothing of it costs time.
#pragma once

#include <cstddef>

#include "engine/record.h"
#include "runtime/state.h"

namespace zuvu {

// From the next source-line mark on, the run is recorded in at most `cap` bytes.
void begin_recording(State& st, size_t cap = kDefaultRecordCap);
// The record is dropped; the run goes on untracked unless something else wants tracking.
void end_recording(State& st);

}  // namespace zuvu
