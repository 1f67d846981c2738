// The debug engine: the run state of stepping, bypassing calls and runs to break points, the
// break points (by line or routine, with conditions, hit counts and log messages) and the data
// watch points. The interpreter tells it of every source-line mark, call, return, halt and
// watched write; at a mark it decides whether the run stops there and, when it does, hands
// control to the attached front end (the terminal debugger, an editor adapter) through the
// FrontEnd interface. It holds no terminal code; what the user sees, and when, is the front
// end's business.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/break_points.h"
#include "engine/record.h"
#include "engine/source_lines.h"
#include "engine/watch_points.h"
#include "machine/machine.h"
#include "runtime/tracking.h"
#include "symbols/symbols.h"

namespace zuvu {

// Why the engine stops at a source-line mark.
enum class StopReason : uint8_t {
  kEntry,       // the first mark of the run, while stepping
  kStep,        // stepping: every mark stops
  kBypassDone,  // a bypass (step over) is back in the procedure it began in
  kPause,       // the front end asked for a pause while the program ran (a key, a request)
  kBreakPoint,  // a run to break points reached one, or the one-shot line
  kWatch,       // a watched value changed on the line that ran last
};

// What the front end says to do after a stop.
enum class Command : uint8_t {
  kStep,      // stop at the next mark, whatever procedure it is in
  kStepOver,  // stop at the next mark outside the calls made from here (bypass)
  kNext,      // stop at the next mark in this routine or one it returns to; break points count
  kStepOut,   // stop at the next mark in a routine that this one returns to
  kContinue,  // run to the next break point or the one-shot line
  kGoOn,      // let the line run, keeping the mode the run was in (after a break point)
  kRunFree,   // no more stops: the front end has switched debugging off
  kAgain,     // nothing decided: the same mark is looked at again (pause and mode as they are)
  // Backwards, through the run record (while the run records):
  kStepBack,         // to the mark before the one shown
  kStepBackOver,     // to the mark before it in this routine or a caller, over the calls
  kReverseContinue,  // to the last break point or watch point hit before the one shown
};

// A source line as the engine saw it at a mark: its number and its record's file position.
struct SourceLine {
  int16_t line;
  long position;
};

// Where a step through the run record has brought the run: a recorded mark of the past, or the
// present again.
struct Travel {
  SourceLine at;                       // the mark shown, before its line runs
  std::optional<SourceLine> ran_last;  // the mark before it, when the record holds it
  int ran_last_mark = -1;              // ... and its code address
  bool past = false;                   // the store is as it was at `at`
  bool oldest = false;                 // nothing older is recorded
  bool files_not_rewound = false;      // a line gone back over worked on a file
};

// What the interpreter, the run-time services and the engine tell whoever shows the run.
// Everything but stopped has a default that does nothing, so a front end implements only what
// it shows. A front end reads the machine's state (registers, store) from the State it was
// attached for; the engine's own fields (break points, mode) it may read and set directly.
struct FrontEnd {
  virtual ~FrontEnd() = default;

  // At every mark, before anything else: a safe point for work that signals left.
  virtual void safe_point() {}
  // Polled at every mark while the program runs (a bypass, a run to break points): true stops
  // the run at this mark with reason kPause.
  virtual bool pause_requested() { return false; }
  // The run stops at the mark of `at`, before its line runs. Returns what to do next; the front
  // end may change the break points and the one-shot line meanwhile.
  virtual Command stopped(StopReason reason, SourceLine at) = 0;
  // The program goes on after a stop. `shown` is the line that runs next where the run goes on
  // stepping or has just met a break point; empty where it goes on without a line to show (a
  // bypass resumed, a run to break points begun).
  virtual void resumed(std::optional<SourceLine> shown) { (void)shown; }
  // The program halted (hlt) while debugging.
  virtual void halted() {}
  // A step back or a replayed step forward has moved the run to another recorded mark (or to
  // the present); stopped follows for the stop there.
  virtual void travelled(const Travel& t) { (void)t; }
  // A log point's message, or why a condition could not be evaluated (the run goes on).
  virtual void log(const std::string& text, bool error) {
    (void)text;
    (void)error;
  }

  // Whether, in a run to break points, only the marks for which may_stop_at holds can stop the
  // run from here on (no step, no pause pending): the loop then runs every other mark at full
  // speed, calling none of the above at them. Meanwhile a key typed on interrupt_fd, or a call
  // of interrupt_fast_run (interp/free_run.h) from any thread, has the next mark asked again.
  virtual bool only_some_marks_stop() { return false; }
  // The mark at code address `address`, of source line `line`, may stop the run.
  virtual bool may_stop_at(int address, int16_t line) {
    (void)address;
    (void)line;
    return false;
  }
  // A descriptor that turns readable when the user asks for a pause, -1 for none.
  virtual int interrupt_fd() { return -1; }

  // A shell command or a child program ran and may have drawn over the screen.
  virtual void screen_disturbed() {}
  // A standard procedure read or wrote Input or Output.
  virtual void console_used() {}
  // Around a standard procedure on Input, which may wait for what the user types.
  virtual void input_begins() {}
  virtual void input_ends() {}
  // Around the run-time error report, which writes to standard output; called with its message
  // before anything of it is written.
  virtual void report_begins(const char* message) { (void)message; }
  virtual void report_ends() {}
  // The report has been written and the run ends after it (`last`) or goes on; the front end
  // may hold the run there while the user looks at what caused it.
  virtual void error_stopped(const char* message, bool last) { (void)message, (void)last; }
};

struct DebugEngine {
  bool bypass_mode = false;
  int bypass_depth = 0;  // calls entered since the bypass began, never below 0
  bool run_to_break_point = false;
  int16_t one_shot_stop_line = -1;
  int one_shot_mark = -1;  // with the one-shot line: the only mark of it that stops, or any
  std::vector<BreakPoint> break_points;
  std::vector<WatchPoint> watch_points;
  std::vector<WatchHit> watch_hits;  // changes seen since the last mark
  bool touched = false;              // a write reached a watched range since the last mark
  std::vector<int> stopped_by;       // the break points (ids) of the last stop at break points
  int next_id = 1;
  // A step to the next line of this routine (kNext) or out of it (kStepOut) is a run that also
  // stops at the first mark whose frame is this one or a caller's (at or below step_mp).
  enum class Step : uint8_t { kNone, kNext, kOut } step = Step::kNone;
  int16_t step_mp = 0;
  // Whether a stop that stepping makes anyway at a break point's mark counts as reaching it
  // (its hit counted, its log printed, its id reported); the terminal's stepping does not.
  bool steps_meet_break_points = false;
  // Whether the front end shows a stop at the line that ran last (the terminal): its stop at a
  // break point comes after the break point's line has run, so going back to the last hit
  // passes over the one just before the mark shown.
  bool stops_show_line_run = false;
  int16_t current_source_line = 0;  // the line the error report names
  bool entered = false;             // a mark has stopped the run already
  bool stop_on_errors = false;      // an error the run survives stops it too
  int last_mark = -1;               // code address of the mark reached last
  FrontEnd* front_end = nullptr;
  const Symbols* symbols = nullptr;  // for conditions and log messages; may be absent
  std::FILE* pcode = nullptr;        // where the line numbers of the marks are read
  LineNumberBlock line_block;
  std::vector<int16_t> line_cache;  // line numbers by mark address, read once
  // The run record while the run records (host/recording.h starts it), else null: nothing of
  // it then costs anything.
  std::unique_ptr<RunRecord> record;

  // The front end that shows this run, and the p-code file its marks refer to.
  void attach(FrontEnd* front, std::FILE* file) {
    front_end = front;
    pcode = file;
  }

  // The interpreter's calls (cup, cupt) and returns (ret, except the frame-keeping forms).
  void note_call() {
    if (bypass_mode) ++bypass_depth;
  }
  void note_return() {
    if (bypass_mode && bypass_depth > 0) --bypass_depth;
  }
  // The source-line mark just fetched (the machine's pc is past it; q its operand): stops the
  // run there when stepping, at a break point, or when the front end asks for a pause. Steps
  // backwards change the machine's store and registers to the past's and back before it
  // returns.
  void line_mark(Machine& m, int16_t q);
  // hlt while debugging.
  void halted() {
    if (front_end != nullptr) front_end->halted();
  }
  // A store write of `length` bytes at `address`, told before the bytes change while
  // watching() holds.
  void note_write(uint16_t address, int length);
  bool watching() const { return !watch_points.empty(); }
  // The watched values that writes reached since the last mark, compared: the changes.
  void see_changes(const Machine& m);

  // After the report of a run-time error: the run stops there when it ends with the error, or
  // when stops on errors are asked for.
  void run_time_error(const char* message, bool last) {
    if (front_end != nullptr && (last || stop_on_errors)) front_end->error_stopped(message, last);
  }
  // For the loop: while this holds, only the marks for which may_stop_at holds can stop the run
  // (the engine's break points or one-shot line, or the front end's own); the others it may
  // run without calling line_mark.
  bool only_some_marks_stop() const;
  bool may_stop_at(int address, int16_t line) const;

  // The line of the mark at code address k.
  SourceLine line_at(const Machine& m, int k, int16_t q);

  // Break points. Each returns the new one's id.
  bool is_break_point(int16_t line) const;
  int add_break_point(int16_t line);
  int add_routine_break_point(int mark);
  BreakPoint* find_break_point(int id);
  void remove_break_point(int id);
  void clear_break_points();
  // Data watch points: the byte range of a value of the type, snapshot now. Returns its id.
  int add_watch_point(const Machine& m, std::string name, uint16_t address, int size, int type);
  void remove_watch_point(int id);
  // Forgets the run state (not the front end): stepping, no break points.
  void reset_run_state();
  void reset() { *this = DebugEngine{}; }

  // The break points at this mark: whether one stops the run (logs printed, hits counted).
  bool break_point_stops(const Machine& m, int k, int16_t line);

  // Whether the record shows the past now.
  bool in_past() const { return record != nullptr && !record->live(); }
  // Carries out a command given at a stop through the run record: steps back, and forward
  // steps while the past is shown, which replay the record (stops made on the way call the
  // front end again). True when the run is live again with `command` to carry out at this
  // mark as usual; false when it goes on by itself (the mode set up, the front end told).
  bool travel(Machine& m, Command& command);

 private:
  // A recorded run to break points: the record sees every mark, the front end only those that
  // may stop the run while it says that only some can (asked every kPollEvery-th mark).
  static constexpr int kPollEvery = 256;
  int marks_to_poll = 0;
  bool passing = false;
  bool recorded_run_passes(const Machine& m, int k, int16_t q);
  // At a recorded mark: whether a break point there (its condition holding; hit counts and log
  // messages belong to the live run) or the one-shot line stops a replay.
  bool stops_in_record(const Machine& m);
  // The watch points' values as the store shows them now.
  std::vector<WatchPoint> watched_values(const Machine& m) const;
  // Whether the values differ from the older to the newer mark (the line between is `line`);
  // the changes go to watch_hits.
  bool watch_changed(const std::vector<WatchPoint>& older, const std::vector<WatchPoint>& newer,
                     int16_t line);
  Command stop_in_record(Machine& m, StopReason reason, bool files_passed);
};

// A Pascal file other than Input and Output was worked on, or a shell command or a child
// program ran: the record notes it, so that going back past it says the files are not rewound.
inline void file_operation(DebugEngine& e) {
  if (e.record != nullptr) [[unlikely]]
    e.record->note_file_operation();
}

// The store writes reach the engine while it has watch points (which makes the loop run its
// tracked handlers), and nothing of them costs time otherwise. Called after watch points change.
void watch_writes(DebugEngine& e, Tracking& t);

// The front end's hooks, doing nothing while none is attached.
inline void screen_disturbed(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->screen_disturbed();
}
inline void console_used(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->console_used();
}
inline void input_begins(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->input_begins();
}
inline void input_ends(DebugEngine& e) {
  if (e.front_end != nullptr) e.front_end->input_ends();
}

}  // namespace zuvu
