#include "engine/engine.h"

#include <algorithm>

namespace zuvu {

namespace {

constexpr int16_t kUnread = INT16_MIN;  // a line cache entry not read yet

void note_watched_write(void* engine, uint16_t address, int length) {
  static_cast<DebugEngine*>(engine)->note_write(address, length);
}

bool has_mark(int k) {
  return k >= 0 && k < kCodeRecords;
}

}  // namespace

SourceLine DebugEngine::line_at(const Machine& m, int k, int16_t q) {
  const long position = line_record_position(m, k, q);
  if (!has_mark(k)) return {read_line_number(pcode, line_block, position), position};
  if (line_cache.empty()) line_cache.assign(kCodeRecords, kUnread);
  int16_t& line = line_cache[static_cast<size_t>(k)];
  if (line == kUnread) line = read_line_number(pcode, line_block, position);
  return {line, position};
}

bool DebugEngine::break_point_stops(const Machine& m, int k, int16_t line) {
  stopped_by.clear();
  for (BreakPoint& b : break_points) {
    if (b.routine >= 0 ? b.routine != k : b.line != line || (b.mark >= 0 && b.mark != k)) continue;
    std::string error;
    switch (reach(b, symbols, m, error)) {
      case Reached::kPass: break;
      case Reached::kStop: stopped_by.push_back(b.id); break;
      case Reached::kLog: front_end->log(log_text(b, symbols, m), false); break;
    }
    if (!error.empty()) front_end->log(error, true);
  }
  return !stopped_by.empty();
}

void DebugEngine::line_mark(Machine& m, int16_t q) {
  if (front_end == nullptr) return;
  front_end->safe_point();
  const int k = m.pc - 1;
  if (touched) see_changes(m);
  last_mark = k;
  if (record != nullptr) {
    record->note_mark(m);
    if (recorded_run_passes(m, k, q)) return;
  }
  for (;;) {  // each pass looks at this same mark again, nothing executed in between
    const bool running = run_to_break_point || bypass_depth != 0;
    // Asked first on every pass, running or not: a pause request is consumed by the stop.
    const bool paused = front_end->pause_requested();
    const bool watched = !watch_hits.empty();
    const bool stop = paused || watched || !running;
    // A bypassed call runs on, unseen.
    if (!stop && bypass_depth != 0) return;
    // A run with nothing to stop it at this mark goes on without reading the line.
    if (!stop && step == Step::kNone && one_shot_stop_line < 0 && break_points.empty()) return;
    const SourceLine at = line_at(m, k, q);

    Command command = Command::kGoOn;
    if (stop) {
      StopReason reason = watched       ? StopReason::kWatch
                          : running     ? StopReason::kPause
                          : !entered    ? StopReason::kEntry
                          : bypass_mode ? StopReason::kBypassDone
                                        : StopReason::kStep;
      if (!running && !paused && !watched && steps_meet_break_points &&
          break_point_stops(m, k, at.line))
        reason = StopReason::kBreakPoint;
      run_to_break_point = false;
      step = Step::kNone;
      entered = true;
      command = front_end->stopped(reason, at);
      watch_hits.clear();
      if (record != nullptr && !travel(m, command)) return;
    } else {  // a run to break points, or a step over or out of a routine
      bool hit;
      if (one_shot_stop_line >= 0) {
        hit = one_shot_stop_line == at.line && (one_shot_mark < 0 || one_shot_mark == k);
        if (hit) one_shot_stop_line = -1;
      } else {
        hit = break_point_stops(m, k, at.line);
      }
      const bool stepped = !hit && (step == Step::kNext  ? m.mp <= step_mp
                                    : step == Step::kOut ? m.mp < step_mp
                                                         : false);
      if (!hit && !stepped) return;  // the run goes on
      run_to_break_point = false;
      step = Step::kNone;
      command = front_end->stopped(hit ? StopReason::kBreakPoint : StopReason::kStep, at);
      if (record != nullptr && !travel(m, command)) return;
    }

    switch (command) {
      case Command::kStep:
        bypass_depth = 0;
        bypass_mode = false;
        break;
      case Command::kStepOver:
        bypass_mode = true;
        if (bypass_depth != 0) {  // inside calls already: the bypass goes on from here
          front_end->resumed(std::nullopt);
          return;
        }
        break;
      case Command::kNext:
      case Command::kStepOut:
        run_to_break_point = true;
        step = command == Command::kNext ? Step::kNext : Step::kOut;
        step_mp = m.mp;
        front_end->resumed(std::nullopt);
        return;
      case Command::kContinue:
        run_to_break_point = true;
        front_end->resumed(std::nullopt);
        return;
      case Command::kGoOn: break;
      case Command::kRunFree: return;
      case Command::kAgain: continue;
      // Without a record the past is out of reach: the same mark is looked at again.
      case Command::kStepBack:
      case Command::kStepBackOver:
      case Command::kReverseContinue: continue;
    }
    front_end->resumed(at);
    return;
  }
}

bool DebugEngine::recorded_run_passes(const Machine& m, int k, int16_t q) {
  if (!run_to_break_point || bypass_depth != 0 || step != Step::kNone || !watch_hits.empty())
    return false;
  if (--marks_to_poll <= 0) {
    marks_to_poll = kPollEvery;
    passing = front_end->only_some_marks_stop();
  }
  return passing && !may_stop_at(k, line_at(m, k, q).line);
}

bool DebugEngine::only_some_marks_stop() const {
  // Without a front end line_mark returns at once. A bypass inside a call stops at the first
  // mark after its return, wherever that is.
  if (front_end == nullptr) return true;
  // A step to the next line or out of a routine looks at every frame; a watch point's change
  // stops at the next mark, whichever it is.
  // The record must see every mark.
  return run_to_break_point && bypass_depth == 0 && step == Step::kNone && watch_points.empty() &&
         record == nullptr && front_end->only_some_marks_stop();
}

bool DebugEngine::may_stop_at(int address, int16_t line) const {
  if (front_end == nullptr) return false;
  if (one_shot_stop_line >= 0) return one_shot_stop_line == line;
  for (const BreakPoint& b : break_points) {
    if (b.routine >= 0 ? b.routine == address : b.line == line) return true;
  }
  return front_end->may_stop_at(address, line);
}

void DebugEngine::note_write(uint16_t address, int length) {
  for (WatchPoint& w : watch_points) {
    if (w.touched_after < 0 && reaches(w, address, length)) {
      w.touched_after = std::max(last_mark, 0);
      touched = true;
    }
  }
}

void DebugEngine::see_changes(const Machine& m) {
  touched = false;
  for (WatchPoint& w : watch_points) {
    if (w.touched_after < 0) continue;
    WatchHit hit;
    const int after = w.touched_after;
    w.touched_after = -1;
    if (!changed(w, symbols, m, hit)) continue;
    if (has_mark(after)) {
      const SourceLine changer = line_at(m, after, m.code[after].q);
      hit.line = changer.line;
      hit.position = changer.position;
    }
    watch_hits.push_back(std::move(hit));
  }
}

bool DebugEngine::is_break_point(int16_t line) const {
  for (const BreakPoint& b : break_points) {
    if (b.routine < 0 && b.line == line) return true;
  }
  return false;
}

int DebugEngine::add_break_point(int16_t line) {
  BreakPoint& b = break_points.emplace_back();
  b.id = next_id++;
  b.line = line;
  return b.id;
}

int DebugEngine::add_routine_break_point(int mark) {
  BreakPoint& b = break_points.emplace_back();
  b.id = next_id++;
  b.routine = mark;
  return b.id;
}

BreakPoint* DebugEngine::find_break_point(int id) {
  for (BreakPoint& b : break_points) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

void DebugEngine::remove_break_point(int id) {
  std::erase_if(break_points, [id](const BreakPoint& b) { return b.id == id; });
}

void DebugEngine::clear_break_points() {
  break_points.clear();
}

int DebugEngine::add_watch_point(const Machine& m, std::string name, uint16_t address, int size,
                                 int type) {
  WatchPoint w;
  w.id = next_id++;
  w.name = std::move(name);
  w.address = address;
  w.size = std::clamp(size, 1, 1024);
  w.type = type;
  take_snapshot(w, symbols, m);
  watch_points.push_back(std::move(w));
  return watch_points.back().id;
}

void DebugEngine::remove_watch_point(int id) {
  std::erase_if(watch_points, [id](const WatchPoint& w) { return w.id == id; });
}

void watch_writes(DebugEngine& e, Tracking& t) {
  t.remove_observer(note_watched_write, &e);
  if (e.watching()) t.add_observer(note_watched_write, &e);
}

void DebugEngine::reset_run_state() {
  bypass_mode = false;
  bypass_depth = 0;
  clear_break_points();
  watch_points.clear();
  watch_hits.clear();
  one_shot_stop_line = -1;
  one_shot_mark = -1;
  run_to_break_point = false;
  step = Step::kNone;
  entered = false;
}

}  // namespace zuvu
