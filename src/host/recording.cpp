#include "host/recording.h"

#include <memory>

namespace zuvu {

namespace {

void note_recorded_write(void* data, uint16_t at, int length) {
  State& st = *static_cast<State*>(data);
  // The engine alone may have been reset (its record gone) with the observer still in place.
  if (RunRecord* r = st.engine.record.get(); r != nullptr)
    r->note_write(st.machine.mem, at, length);
}

}  // namespace

void begin_recording(State& st, size_t cap) {
  if (st.engine.record != nullptr) return;
  if (!st.track.add_observer(note_recorded_write, &st)) return;  // every slot taken
  st.engine.record = std::make_unique<RunRecord>(cap);
}

void end_recording(State& st) {
  if (st.engine.record == nullptr) return;
  st.track.remove_observer(note_recorded_write, &st);
  st.engine.record.reset();
}

}  // namespace zuvu
