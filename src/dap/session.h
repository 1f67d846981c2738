// The adapter: requests from the editor, the program's run on the debug engine, and the stops
// it reports. One session runs one program at a time, in this process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dap/channel.h"
#include "dap/inspect.h"
#include "dap/program_io.h"
#include "dap/source_lines.h"
#include "engine/engine.h"
#include "symbols/symbols.h"

namespace zuvu {
struct State;
struct FrontEnd;
}  // namespace zuvu

namespace zuvu::dap {

struct LaunchArguments {
  std::string program;  // a .pcd, or a .pas compiled first
  std::string cwd;
  std::string input;  // the file read as Input; empty: nothing
  std::vector<std::string> args;
  bool stop_on_entry = false;
  bool survive = false;  // go on after four run-time errors, as "/f" does
  bool no_debug = false;
  bool record = false;       // the run is recorded for stepBack and reverseContinue
  int check_undefined = -1;  // checkUndefined: 1 or 0; -1 absent: on when the file has symbols
};

// Reads the launch request's arguments; false with the reason.
bool read_launch_arguments(const Json& arguments, LaunchArguments& out, std::string& error);

// Where the session is: what a request may do depends on it alone.
enum class RunState : uint8_t {
  kIdle,      // nothing launched, or the last run has ended
  kLaunched,  // loaded, waiting for the editor's configurationDone to start
  kRunning,   // the program runs
  kStopped,   // the program waits at a source-line mark or at a run-time error
  kEnding,    // the editor has left: the session ends
};

// A break point as the editor set it; the engine gets the verified ones at every launch.
struct EditorBreakPoint {
  int id = 0;
  int line = -1;        // a line break point: the line it stops at; or
  std::string routine;  // a function break point: the routine's name,
  int address = -1;     // and the mark where its body starts
  std::string condition, hit_condition, log_message;
  bool verified = false;
  std::string message;  // why not
};

// A data break point: the byte range of a value, told by dataBreakpointInfo.
struct DataBreakPoint {
  int id = 0;
  std::string name;
  uint16_t address = 0;
  int size = 0;
  int type = 0;
};

struct Session {
  Channel& channel;
  ProgramStreams& streams;
  std::unique_ptr<State> state;
  std::unique_ptr<FrontEnd> front_end;  // the session as the engine's front end

  // The program as launched.
  LaunchArguments launch;
  std::string scratch;     // folder of a compiled .pcd, removed at the end
  std::string pcode_path;  // the p-code file run
  std::string pcode_text;
  std::FILE* pcode = nullptr;
  Symbols symbols;
  SourceLines lines;
  std::string source_path;  // the .pas on disk when it is known to be the source
  std::string source_name;
  std::vector<std::string> argv_text;
  std::vector<char*> argv;

  // Break points, kept across restarts.
  std::vector<EditorBreakPoint> line_breaks, function_breaks;
  std::vector<DataBreakPoint> data_breaks;
  int next_break_id = 1;
  long line_offset = 0;  // 1 for a client that counts lines from 0
  int column_base = 1;
  bool stop_on_errors = true;

  // Run control.
  RunState run_state = RunState::kIdle;
  bool configured = false;              // the editor has sent configurationDone
  bool pause_pending = false;           // the editor asked for a pause: stop at the next mark
  Command resume = Command::kContinue;  // how the program goes on from a stop
  bool reporting = false;               // between an error's stop and the end of its report
  bool between_marks = false;  // running fast: the marks since the last one seen did nothing
  long last_drain_ms = 0;
  std::string exception_text;
  Inspection inspection;

  Session(Channel& c, ProgramStreams& s);
  ~Session();

  void serve();  // until the editor disconnects or goes away
  // A program is in a run, stopped or not.
  bool in_run() const { return run_state == RunState::kRunning || run_state == RunState::kStopped; }
  void set_run_state(RunState to);

  // The engine's events while the program runs: at every source-line mark whether the editor
  // asked for a pause (requests that arrived are served there), the stop itself (before the
  // line runs) with the way the program goes on, and log points' messages.
  bool pause_requested();
  // Between marks at full speed: whether only break points can stop the run from here.
  bool only_break_points_stop();
  Command on_stop(StopReason reason);
  void on_log(const std::string& text);
  void on_travel(const Travel& t);
  void on_error(const char* message);
  void on_report_end();
  void on_console();
};

}  // namespace zuvu::dap
