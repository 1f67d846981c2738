// The engine's steps through the run record: back one line, back over calls, back to the last
// break point or watch point hit, and the forward steps that replay the record while the past
// is shown. Every stop reached this way goes to the front end as a stop at that mark; once a
// forward step reaches the present, the run goes on live.
#include <string>

#include "engine/engine.h"
#include "symbols/expressions.h"

namespace zuvu {

namespace {

bool is_back(Command c) {
  return c == Command::kStepBack || c == Command::kStepBackOver || c == Command::kReverseContinue;
}

// What a forward step from the past stops at.
enum class Until : uint8_t { kAnyMark, kThisFrame, kCaller, kBreak };

Until until_of(Command c) {
  switch (c) {
    case Command::kStepOver:
    case Command::kNext: return Until::kThisFrame;
    case Command::kStepOut: return Until::kCaller;
    case Command::kContinue: return Until::kBreak;
    default: return Until::kAnyMark;  // a step; the line after a break point's bell
  }
}

}  // namespace

bool DebugEngine::stops_in_record(const Machine& m) {
  const int k = m.pc - 1;
  if (k < 0 || k >= kCodeRecords) return false;
  const int16_t line = line_at(m, k, m.code[k].q).line;
  for (const BreakPoint& b : break_points) {
    if ((b.routine >= 0 ? b.routine != k : b.line != line) || b.logs) continue;
    if (!b.condition.ok()) return true;
    if (symbols == nullptr || !symbols->present) continue;
    std::string ignored;
    if (condition_holds(evaluate(*symbols, m, current_frame(*symbols, m), b.condition), ignored))
      return true;
  }
  return false;
}

std::vector<WatchPoint> DebugEngine::watched_values(const Machine& m) const {
  std::vector<WatchPoint> seen = watch_points;
  for (WatchPoint& w : seen) take_snapshot(w, symbols, m);
  return seen;
}

bool DebugEngine::watch_changed(const std::vector<WatchPoint>& older,
                                const std::vector<WatchPoint>& newer, int16_t line) {
  watch_hits.clear();
  for (size_t i = 0; i < older.size() && i < newer.size(); ++i) {
    if (older[i].bytes == newer[i].bytes) continue;
    WatchHit hit;
    hit.id = older[i].id;
    hit.name = older[i].name;
    hit.old_text = older[i].text;
    hit.new_text = newer[i].text;
    hit.line = line;
    watch_hits.push_back(std::move(hit));
  }
  return !watch_hits.empty();
}

Command DebugEngine::stop_in_record(Machine& m, StopReason reason, bool files_passed) {
  const int k = m.pc - 1;
  Travel t;
  t.at = line_at(m, k, m.code[k].q);
  t.past = !record->live();
  t.files_not_rewound = files_passed;
  // The mark before the one shown: the line that ran last.
  const uint64_t shown = t.past ? record->position() : record->newest();
  t.oldest = shown == record->oldest();
  if (!record->empty() && shown > record->oldest()) {
    const int before = record->mark(shown - 1).pc - 1;
    if (before >= 0 && before < kCodeRecords) {
      t.ran_last = line_at(m, before, m.code[before].q);
      t.ran_last_mark = before;
    }
  }
  current_source_line = t.at.line;
  front_end->travelled(t);
  Command c = front_end->stopped(reason, t.at);
  watch_hits.clear();
  return c;
}

bool DebugEngine::travel(Machine& m, Command& command) {
  for (;;) {
    if (!is_back(command) && record->live()) return true;
    if (command == Command::kRunFree) {  // debugging switched off: the present goes on
      record->go_live(m);
      front_end->travelled({line_at(m, m.pc - 1, m.code[m.pc - 1].q), {}, -1, false, false, false});
      return true;
    }
    if (command == Command::kAgain) {
      command = stop_in_record(m, StopReason::kStep, false);
      continue;
    }

    const int16_t from_mp = m.mp;
    const bool watching_values = !watch_points.empty() && (command == Command::kReverseContinue ||
                                                           until_of(command) == Until::kBreak);
    std::vector<WatchPoint> seen = watching_values ? watched_values(m) : std::vector<WatchPoint>{};
    StopReason reason = StopReason::kStep;

    if (is_back(command)) {
      bool files = false, first = true;
      while (record->step_back(m)) {
        files = files || record->passed_file_operation;
        if (command == Command::kStepBack) break;
        if (command == Command::kStepBackOver) {
          if (m.mp <= from_mp) break;
          continue;
        }
        // Back to the last hit: a watched value that the line after this mark changed (the
        // stop is then at the mark after it, as the forward run made it), or a break point.
        if (watching_values) {
          std::vector<WatchPoint> now = watched_values(m);
          const int k = m.pc - 1;
          if (!first && watch_changed(now, seen, line_at(m, k, m.code[k].q).line)) {
            std::vector<WatchHit> hits = std::move(watch_hits);
            record->step_forward(m);
            watch_hits = std::move(hits);
            reason = StopReason::kWatch;
            break;
          }
          seen = std::move(now);
        }
        const bool just_before = first;
        first = false;
        if ((!just_before || !stops_show_line_run) && stops_in_record(m)) {
          reason = StopReason::kBreakPoint;
          break;
        }
      }
      command = stop_in_record(m, reason, files);
      continue;
    }

    // Forward while the past is shown: the record is replayed, nothing runs.
    const Until until = until_of(command);
    for (;;) {
      const int last = m.pc - 1;
      const int16_t last_line = line_at(m, last, m.code[last].q).line;
      record->step_forward(m);
      bool stop = false;
      switch (until) {
        case Until::kAnyMark: stop = true; break;
        case Until::kThisFrame: stop = m.mp <= from_mp; break;
        case Until::kCaller: stop = m.mp < from_mp; break;
        case Until::kBreak: break;
      }
      if (!stop && until != Until::kAnyMark && command != Command::kStepOver &&
          stops_in_record(m)) {
        stop = true;
        reason = StopReason::kBreakPoint;
      }
      if (!stop && watching_values) {
        std::vector<WatchPoint> now = watched_values(m);
        if (watch_changed(seen, now, last_line)) {
          stop = true;
          reason = StopReason::kWatch;
        }
        seen = std::move(now);
      }
      if (stop) break;
      if (record->live()) {
        // The present does not end the step: it goes on live from this mark.
        if (until == Until::kBreak) {
          run_to_break_point = true;
        } else if (until != Until::kAnyMark) {
          run_to_break_point = true;
          step = until == Until::kCaller ? Step::kOut : Step::kNext;
          step_mp = from_mp;
        }
        front_end->travelled(
            {line_at(m, m.pc - 1, m.code[m.pc - 1].q), {}, -1, false, false, false});
        front_end->resumed(std::nullopt);
        return false;
      }
    }
    command = stop_in_record(m, reason, false);
  }
}

}  // namespace zuvu
