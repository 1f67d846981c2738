// Every end of the process goes through here.
#pragma once

namespace zuvu {

// Flushes and closes the Pascal streams, restores the terminal and exits with the status.
[[noreturn]] void stop_process(int status);

// For hosts that must outlive a stop (the fuzz targets): called with the status instead of
// exiting; it must not return (it throws or jumps). Null restores the normal exit.
using StopHandler = void (*)(int status);
void set_stop_handler(StopHandler handler);

}  // namespace zuvu
