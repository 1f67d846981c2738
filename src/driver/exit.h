// Every end of the process goes through here.
#pragma once

namespace zuvu {

// Flushes and closes the Pascal streams, restores the terminal and exits with the status.
[[noreturn]] void stop_process(int status);

}  // namespace zuvu
