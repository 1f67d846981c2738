// The run-time error report: message, source line when debugging, register dump, countdown.
#pragma once

namespace zuvu {

struct State;

// The message of a load whose bytes do not all hold a value.
constexpr const char* kUndefinedValue = "Undefined value.";

// Returns only when the error countdown lets the run go on. The machine's registers must be
// current when this is called.
void runtime_error(State& st, const char* message);

}  // namespace zuvu
