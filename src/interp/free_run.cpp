#include "interp/free_run.h"

#include <poll.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "machine/opcodes.h"

namespace zuvu {

namespace {

// The fast decoding being run, shared with whoever interrupts it.
struct Watch {
  std::mutex mutex;
  std::condition_variable armed;
  Decoded* active = nullptr;
  const void* look = nullptr;
  int fd = -1;           // the terminal whose keys interrupt, -1 for none
  bool patched = false;  // `active` was interrupted: every record is `look`
  // An interrupt came while no run was fast: the run about to enter the fast decoding may have
  // asked the front end before it came, so it enters interrupted.
  bool pending = false;
  bool watcher = false;  // the thread that watches `fd` runs
};

// Never destroyed: the detached watcher may still wait on it while the process exits.
Watch& watch() {
  static Watch* w = new Watch;
  return *w;
}

// Every record of the fast decoding goes on in the hooked one. A handler running meanwhile
// ends as it would have, and the next dispatch reads a patched record: plain stores of whole
// handler addresses, read by the loop one at a time.
void patch(Watch& w) {
  if (w.active == nullptr || w.patched) return;
  for (int k = 0; k <= kCodeRecords; ++k)
    __atomic_store_n(&w.active[k].run, w.look, __ATOMIC_RELAXED);
  w.patched = true;
}

// Polls the terminal while a fast run goes on: a key typed interrupts it, and the hooked
// decoding's next mark asks the front end, which sees the key, whether to pause.
void watch_terminal() {
  Watch& w = watch();
  std::unique_lock<std::mutex> lock(w.mutex);
  for (;;) {
    w.armed.wait(lock, [&] { return w.active != nullptr && !w.patched && w.fd >= 0; });
    pollfd p{w.fd, POLLIN, 0};
    lock.unlock();
    // A bounded wait, so that a run that left the fast decoding is noticed soon.
    int got = poll(&p, 1, 20);
    lock.lock();
    if (got > 0 && w.active != nullptr && w.fd == p.fd) patch(w);
  }
}

void enter_fast(FastRun& run, int fd) {
  Watch& w = watch();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.active = run.fast.get();
  w.look = run.look;
  w.fd = fd;
  w.patched = false;
  if (w.pending) patch(w);
  w.pending = false;
  if (fd >= 0 && !w.watcher) {
    w.watcher = true;
    std::thread(watch_terminal).detach();
  }
  w.armed.notify_one();
}

}  // namespace

void interrupt_fast_run() {
  Watch& w = watch();
  std::lock_guard<std::mutex> lock(w.mutex);
  if (w.active == nullptr) w.pending = true;
  patch(w);
}

void leave_fast(FastRun& run) {
  Watch& w = watch();
  std::lock_guard<std::mutex> lock(w.mutex);
  // From here on an interrupt counts for the next entry: choose_decoding asks the front end
  // only after this.
  w.pending = false;
  if (w.active != run.fast.get() || w.active == nullptr) return;
  if (w.patched) run.fast_current = false;
  w.active = nullptr;
  w.fd = -1;
}

FastRun::~FastRun() {
  leave_fast(*this);
}

const Decoded* choose_decoding(FastRun& run, State& st) {
  leave_fast(run);
  const Machine& m = st.machine;
  DebugEngine& e = st.engine;
  const bool debugging = st.settings.debugging;
  if (debugging && !e.only_some_marks_stop()) return run.hooked;
  bool stops[kCodeRecords] = {};
  if (debugging) {
    if (!run.lines_read) {
      for (int k = 0; k < kCodeRecords; ++k) {
        if (m.code[k].op != Op::rem) continue;
        run.line[k] = read_line_number(e.pcode, run.block, line_record_position(m, k, m.code[k].q));
      }
      run.lines_read = true;
    }
    for (int k = 0; k < kCodeRecords; ++k)
      stops[k] = m.code[k].op == Op::rem && e.may_stop_at(k, run.line[k]);
  }
  if (!run.fast) run.fast = std::make_unique<Decoded[]>(kCodeRecords + 1);
  if (!run.fast_current || std::memcmp(stops, run.stops, sizeof stops) != 0) {
    std::memcpy(run.stops, stops, sizeof stops);
    decode(m.code, run.fast.get(), nullptr, run.labels,
           DecodeOptions{debugging, true, true, stops});
    run.fast_current = true;
  }
  enter_fast(run, debugging && e.front_end != nullptr ? e.front_end->interrupt_fd() : -1);
  return run.fast.get();
}

}  // namespace zuvu
