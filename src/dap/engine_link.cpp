/*
 * Joins a debugging session to the interpreter's State. A front end made by make_front_end
 * forwards the engine's hooks to the session, load_program prepares a State with it, and
 * run_loaded or finish_run then brings the run to its end status. The engine and the front end
 * hold plain pointers, so the session must outlive the front end, and the front end the run.
 */
#include "dap/engine_link.h"

#include "dap/session.h"
#include "engine/engine.h"
#include "host/run.h"
#include "loader/loader.h"
#include "process/stop.h"
#include "runtime/files.h"

namespace zuvu::dap {

namespace {

// The engine keeps the editor's break points and steps; the session serves the editor's
// requests at each mark and while the program is stopped.
struct AdapterFrontEnd final : FrontEnd {
  // Null until make_front_end fills it in; the hooks use it without a check.
  Session* session = nullptr;
  bool pause_requested() override { return session->pause_requested(); }
  bool only_some_marks_stop() override { return session->only_break_points_stop(); }
  Command stopped(StopReason reason, SourceLine) override { return session->on_stop(reason); }
  void log(const std::string& text, bool) override { session->on_log(text); }
  void travelled(const Travel& t) override { session->on_travel(t); }
  void console_used() override { session->on_console(); }
  void screen_disturbed() override { session->on_console(); }
  void report_begins(const char* message) override { session->on_error(message); }
  void report_ends() override { session->on_report_end(); }
};

}  // namespace

std::unique_ptr<FrontEnd> make_front_end(Session& s) {
  auto front = std::make_unique<AdapterFrontEnd>();
  front->session = &s;
  return front;
}

std::unique_ptr<State> new_state() {
  auto st = std::make_unique<State>();
  st->reset();
  return st;
}

Machine& machine_of(State& st) {
  return st.machine;
}

const Machine& machine_of(const State& st) {
  return st.machine;
}

bool load_program(State& st, FrontEnd& front, std::FILE* pcode, const char* name,
                  const RunSettings& run, std::string& error) {
  // Every load starts from a reset state, so one State can be loaded again for another run.
  st.reset();
  // Set before load so that the engine already has its front end while loading; attach follows
  // once the program is in place.
  st.engine.front_end = &front;
  Settings& s = st.settings;
  s.debugging = true;  // the engine hears of every line and call
  s.quiet = true;
  s.countdown = static_cast<int16_t>(run.countdown);
  s.pcode = pcode;
  s.pcode_arg = 1;
  s.argc = run.argc;
  s.argv = run.argv;
  s.folder = run.folder;
  try {
    load(st.machine, pcode, s, name);
  } catch (const LoadFailure& failure) {
    error = failure.reason;
    return false;
  } catch (const Stopped&) {
    // An empty error tells the caller that the load was stopped rather than refused with a reason.
    error.clear();
    return false;
  }
  st.engine.attach(&front, pcode);
  st.engine.run_to_break_point = true;
  return true;
}

int run_loaded(State& st) {
  return run_program(st);
}

int finish_run(State& st, int status) {
  // Wraps the status in Stopped, the same type that load_program catches when a load is cut short.
  return end_run(st, Stopped{status});
}

std::string file_binding(State& st, uint16_t key) {
  const FileEntry* e = lookup_file(st, key);
  // Tested before the stream, because a missing file without a stream would otherwise read as "not
  // open".
  if (e != nullptr && e->absent) {
    std::string name;
    external_name(st, *e, name);
    return "'" + name + "' (no such file yet)";
  }
  if (e == nullptr || e->stream == nullptr) return "not open";
  if (e->stream == stdin) return "standard input";
  if (e->stream == stdout) return "standard output";
  std::string name;
  // An open stream whose external name cannot be found, or is empty, is shown just as "open".
  if (!external_name(st, *e, name) || name.empty()) return "open";
  return "'" + name + "'";
}

void set_current_line(State& st, int line) {
  // The engine keeps the line in 16 signed bits, so it can hold at most 32767.
  st.engine.current_source_line = static_cast<int16_t>(line);
}

}  // namespace zuvu::dap
