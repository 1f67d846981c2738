// Signals that end a run (a closing pipe, and an interrupt, terminate or hang-up while no
// terminal debugger takes them) end it as a normal end does: the Pascal streams are flushed and
// closed first, then the process ends by the signal.
//
// A handler may touch the streams only where the interrupted code is not using them. The
// execution loop outside its services uses no stream: there the handler closes them itself.
// Inside a service (a standard procedure, the error report, a file open or close, the stop
// routine) it only notes the signal, and the service's end, or an interrupted read, stops the
// run; outside a run there are no Pascal streams and the process ends at once.
#pragma once

#include <csignal>

namespace zuvu {

enum StopZone : int {
  kZoneOutside,  // no run: end at once
  kZoneLoop,     // the execution loop between services: close the streams, then end
  kZoneService,  // a service runs: note the signal for its end
};

// Written by the loop around every service, read by the handler.
extern volatile std::sig_atomic_t stop_zone;
extern volatile std::sig_atomic_t pending_stop_signal;

// What the handler calls, registered by the modules that own them (this layer uses none); null
// for none. The stream closer runs only where no stream is in use; the terminal's restore must
// be async-signal-safe.
void set_signal_stream_closer(void (*close_streams)());
void set_signal_terminal_restore(void (*restore)());

// Installs the handler for SIGPIPE and for SIGINT, SIGTERM and SIGHUP; a signal the parent left
// ignored stays ignored (nohup, background jobs).
void install_stop_signals();

// Ends the run (unwinds to the host) when a signal was noted.
[[noreturn]] void stop_by_signal();
inline void enter_service() {
  stop_zone = kZoneService;
}
inline void leave_service() {
  stop_zone = kZoneLoop;
  if (pending_stop_signal != 0) [[unlikely]]
    stop_by_signal();
}
// For the host, once the streams are closed and the terminal restored: ends the process by the
// noted signal, if there is one.
void end_by_pending_signal();

}  // namespace zuvu
