#include "process/signals.h"

#include <signal.h>
#include <unistd.h>

#include "process/stop.h"

namespace zuvu {

volatile std::sig_atomic_t stop_zone = kZoneOutside;
volatile std::sig_atomic_t pending_stop_signal = 0;

namespace {

void (*stream_closer)() = nullptr;
void (*terminal_restore)() = nullptr;

constexpr int kStopSignals[] = {SIGPIPE, SIGINT, SIGTERM, SIGHUP};

[[noreturn]] void die_by(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  // Only a signal the default action does not end (none of these) gets here.
  _exit(128 + sig);
}

void on_stop_signal(int sig) {
  if (stop_zone == kZoneService) {
    if (pending_stop_signal == 0) pending_stop_signal = sig;
    return;
  }
  if (stop_zone == kZoneLoop && stream_closer != nullptr) {
    // The loop was between instructions, in none of the C library's functions: the streams
    // are as consistent as at any safe point.
    stop_zone = kZoneService;  // a second signal meanwhile waits for the end below
    stream_closer();
  }
  if (terminal_restore != nullptr) terminal_restore();
  die_by(sig);
}

}  // namespace

void set_signal_stream_closer(void (*close_streams)()) {
  stream_closer = close_streams;
}

void set_signal_terminal_restore(void (*restore)()) {
  terminal_restore = restore;
}

void install_stop_signals() {
  for (int sig : kStopSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN && sig != SIGPIPE) continue;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    // No SA_RESTART: a read that waits for input must return, so that the run can end.
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
    sigaction(sig, &action, nullptr);
  }
}

void stop_by_signal() {
  stop_process(128 + pending_stop_signal);
}

void end_by_pending_signal() {
  stop_zone = kZoneOutside;
  int sig = pending_stop_signal;
  if (sig == 0) return;
  pending_stop_signal = 0;
  if (terminal_restore != nullptr) terminal_restore();
  die_by(sig);
}

}  // namespace zuvu
