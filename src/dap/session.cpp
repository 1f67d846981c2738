/*
 * Serves one debugging session: requests are taken from the channel, checked against the run state
 * and routed to a handler, while the program runs in between on the same thread. Once a launch is
 * configured, Session::serve hands over to run_program, and the engine calls back through the
 * Session hooks at line marks, stops, errors and output. A stop does not return to serve:
 * stop_here waits for requests inside the hook until one resumes the program. Ending a run from
 * there means throwing EndRun through the engine to run_program, which cleans up and then answers
 * the request. Handlers holds just references, so what must last lives in Session.
 */
#include "dap/session.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dap/compile.h"
#include "dap/engine_link.h"
#include "host/recording.h"
#include "machine/opcodes.h"
#include "runtime/error_cause.h"
#include "symbols/expressions.h"
#include "symbols/values.h"

namespace zuvu::dap {

namespace {

// The protocol speaks of threads; the program has one, with this id in the stops and in the list
// of threads.
constexpr int kThread = 1;
constexpr int kSourceReference = 1;  // the text of the line records
// Valid lines are 0 to 32767. set_breakpoints clamps to this number, and set_line_breaks refuses
// it.
constexpr int kLines = 32768;        // line numbers are 16-bit

// Unwinds a run from inside the engine's hooks when the editor ends, restarts or leaves it.
struct EndRun {
  // The request travels with the exception because it is answered after the run has been finished.
  // kGone carries none: the channel is closed and there is nobody to answer.
  enum Why { kRestart, kTerminate, kDisconnect, kGone } why;
  Json request;
};

// A coarse clock is cheap enough to read at each console write and exact enough for the 50 ms it
// is compared with; being monotonic, it ignores changes of the system time. 2 s and 350000000 ns
// give 2350.
long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

bool ends_with_ci(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  return same_name(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the bytes unchanged, since find_source compares a checksum of them. If the file cannot be
// opened, text keeps its old value.
bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// With the folder /w, demo.pas becomes /w/demo.pas. An empty path stays empty, so a caller can
// still tell that none was given; without a folder the process's own is used.
std::string absolute(const std::string& path, const std::string& cwd) {
  if (path.empty() || path[0] == '/') return path;
  std::string base = cwd;
  if (base.empty()) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) base = here;
  }
  return base + "/" + path;
}

// Compares device and inode, so a path through a symbolic link still matches. False when either
// file is absent.
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The loader's progress dots and blank lines are no part of a load error's message.
std::string load_message(std::string output) {
  // An output of "...", a line break and "bad line" gives "bad line"; one of dots alone gives the
  // general message.
  size_t start = output.find_first_not_of(".\n");
  if (start == std::string::npos) return "the p-code file could not be loaded";
  output.erase(0, start);
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// Gives handlers an object to search even when the request has no arguments. The result refers
// into the request or to a static object, so it must not outlive the request.
const Json& arguments_of(const Json& request) {
  static const Json empty = Json::object();
  auto it = request.find("arguments");
  return it != request.end() && it->is_object() ? *it : empty;
}

// Leaves value alone when the argument is absent or not an integer, so callers set a default first
// and may ignore the result.
bool get_int(const Json& args, const char* name, long& value) {
  auto it = args.find(name);
  if (it == args.end() || !it->is_number_integer()) return false;
  value = it->get<long>();
  return true;
}

}  // namespace

// Works on a local copy and moves it out at the end: a bad argument leaves the caller's previous
// settings whole, which do_launch counts on when it passes the session's own.
bool read_launch_arguments(const Json& a, LaunchArguments& out, std::string& error) {
  LaunchArguments l;
  auto text = [&](const char* name, std::string& into, bool required) {
    auto it = a.find(name);
    // A null argument counts as absent, an error just for a required one. An empty string passes
    // this test, which is why program is checked for emptiness further on.
    if (it == a.end() || it->is_null()) {
      if (required) error = std::string("missing argument ") + name;
      return !required;
    }
    if (!it->is_string()) {
      error = std::string("argument ") + name + " is not a string";
      return false;
    }
    into = it->get<std::string>();
    return true;
  };
  auto flag = [&](const char* name, bool& into) {
    auto it = a.find(name);
    if (it == a.end() || it->is_null()) return true;
    if (!it->is_boolean()) {
      error = std::string("argument ") + name + " is not true or false";
      return false;
    }
    into = it->get<bool>();
    return true;
  };
  if (!text("program", l.program, true) || !text("cwd", l.cwd, false) ||
      !text("stdin", l.input, false) || !flag("stopOnEntry", l.stop_on_entry) ||
      !flag("survive", l.survive) || !flag("noDebug", l.no_debug) || !flag("record", l.record))
    return false;
  // Three states are needed here, not two: when the argument is absent the field keeps its
  // default, and prepare takes a negative value as a free choice that depends on noDebug and the
  // symbols.
  if (auto it = a.find("checkUndefined"); it != a.end() && !it->is_null()) {
    bool on = false;
    if (!flag("checkUndefined", on)) return false;
    l.check_undefined = on ? 1 : 0;
  }
  if (l.program.empty()) {
    error = "argument program is empty";
    return false;
  }
  auto args = a.find("args");
  if (args != a.end() && !args->is_null()) {
    if (!args->is_array()) {
      error = "argument args is not a list of strings";
      return false;
    }
    for (const Json& x : *args) {
      if (!x.is_string()) {
        error = "argument args is not a list of strings";
        return false;
      }
      l.args.push_back(x.get<std::string>());
    }
  }
  out = std::move(l);
  return true;
}

Session::Session(Channel& c, ProgramStreams& s)
    : channel(c), streams(s), state(new_state()), front_end(make_front_end(*this)) {
  // Goes through set_run_state so that the channel has an answer for threads, an empty list,
  // before the first request arrives.
  set_run_state(RunState::kIdle);
}

Session::~Session() {
  // The engine's pointer to the front end is cleared before the session's members are destroyed.
  state->engine.front_end = nullptr;
  if (pcode != nullptr) std::fclose(pcode);
  if (!scratch.empty()) {
    // The overload with an error code does not report failure by throwing, which a destructor must
    // not let out.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
}

namespace {

// Made afresh for each hook call, so nothing may be kept in its members between calls; state
// belongs in Session.
struct Handlers {
  Session& s;
  Channel& c;

  // -- output ------------------------------------------------------------------------------

  void flush_output() {
    // While a run-time error is being reported, what comes through standard output is labelled
    // stderr. Standard output is sent before standard error, so the order in which the program
    // mixed the two is not kept. Updating last_drain_ms restarts the wait in on_console.
    std::string out = take_output(s.streams);
    if (!out.empty())
      c.event("output", {{"category", s.reporting ? "stderr" : "stdout"}, {"output", out}});
    std::string err = take_errors(s.streams);
    if (!err.empty()) c.event("output", {{"category", "stderr"}, {"output", err}});
    s.last_drain_ms = now_ms();
  }

  // -- loading -----------------------------------------------------------------------------

  // Compiles (for a .pas), loads and prepares the launch's program; false with the message.
  bool prepare(std::string& error) {
    LaunchArguments& l = s.launch;
    // The process stays in its own folder (the protocol's reader thread shares it); the run
    // takes its relative file names in the launch's folder.
    struct stat folder {};
    if (!l.cwd.empty() && (stat(l.cwd.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
                           access(l.cwd.c_str(), X_OK) != 0)) {
      error = "cannot enter the folder " + l.cwd;
      return false;
    }
    std::string program = absolute(l.program, l.cwd);
    if (ends_with_ci(program, ".pas")) {
      // One scratch folder serves the whole session: a restart compiles into it again, and the
      // destructor removes it. mkdtemp writes the final name into pattern.
      if (s.scratch.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
        pattern += "/zuvu-dap-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
          error = "cannot make a folder for the compiled program";
          return false;
        }
        s.scratch = pattern;
      }
      std::string name = base_name(program);
      // The last four characters are known to be the .pas suffix, so demo.pas becomes demo.pcd.
      std::string pcd = s.scratch + "/" + name.substr(0, name.size() - 4) + ".pcd";
      std::string diagnostics;
      // The run checks undefined values unless told not to or not debugged.
      bool marks = l.check_undefined == 1 || (l.check_undefined < 0 && !l.no_debug);
      if (!compile_pascal(compiler_path(), program, pcd, marks, diagnostics)) {
        while (!diagnostics.empty() && diagnostics.back() == '\n') diagnostics.pop_back();
        error = "Compilation of " + base_name(program) + " failed:\n" + diagnostics;
        return false;
      }
      program = pcd;
    }
    // The text is kept apart from the open file: load_program gets the file, while symbols and
    // line records are parsed from the text.
    if (!read_file(program, s.pcode_text)) {
      error = "cannot read the p-code file " + program;
      return false;
    }
    // The session owns the open p-code file, and it stays open after loading until the next
    // prepare or the destructor. The "e" in the mode closes it in programs the process starts.
    if (s.pcode != nullptr) std::fclose(s.pcode);
    s.pcode = std::fopen(program.c_str(), "re");
    if (s.pcode == nullptr) {
      error = "cannot open the p-code file " + program;
      return false;
    }
    s.pcode_path = program;

    // argv holds pointers into the strings of argv_text, so all strings must be in place before
    // the first pointer is taken, and the list must not change during the run. Two launch
    // arguments give a count of 4, with a null pointer after them.
    s.argv_text = {"zuvu", program};
    s.argv_text.insert(s.argv_text.end(), l.args.begin(), l.args.end());
    s.argv.clear();
    for (std::string& a : s.argv_text) s.argv.push_back(a.data());
    s.argv.push_back(nullptr);

    std::string load_error;
    RunSettings run{static_cast<int>(s.argv_text.size()), s.argv.data(), l.survive ? 5 : 1,
                    l.cwd.empty() ? nullptr : l.cwd.c_str()};
    if (!load_program(*s.state, *s.front_end, s.pcode, program.c_str(), run, load_error)) {
      // The loader's messages went to the memory file behind standard output, so they are fetched
      // from there; load_error is added just when the output does not already contain it.
      std::string shown = load_message(take_output(s.streams));
      error = load_error.empty() || shown.find(load_error) != std::string::npos
                  ? shown
                  : shown + "\n" + load_error;
      // Discarded, so that text from the failed load does not show up in a later output event.
      take_errors(s.streams);
      return false;
    }
    take_output(s.streams);  // the loader's progress dots
    // The order matters from here: the line records need the loaded machine, and find_source needs
    // both the symbols and the line records.
    s.symbols = parse_symbols(s.pcode_text);
    // Undefined values are checked when asked, and by default in a debugged file with symbols.
    s.state->settings.check_undefined = static_cast<int8_t>(
        l.check_undefined >= 0 ? l.check_undefined : s.symbols.present && !l.no_debug);
    s.lines = read_source_lines(machine_of(*s.state), s.pcode_text);
    find_source(program);

    std::string input_error;
    // Input is opened again at each prepare, so a restarted program reads it from the beginning.
    std::string input = l.input.empty() ? "" : absolute(l.input, l.cwd);
    if (!set_program_input(input, input_error)) {
      error = "cannot open the input file " + l.input + ": " + input_error;
      return false;
    }
    // Break points may date from before this load or from an earlier build. Routines are located
    // in the new code and conditions are checked against the new symbols before the verified ones
    // go to the engine.
    resolve_function_breaks();
    for (EditorBreakPoint& b : s.line_breaks) check_options(b);
    engine().symbols = &s.symbols;  // for the watch points' values from the start
    install_break_points();
    install_watch_points();
    return true;
  }

  // The .pas shown for the program: the recorded one when its checksum holds, one beside the
  // p-code file whose lines are those of the records; otherwise the records' text.
  void find_source(const std::string& program) {
    // An empty path is itself an answer: source() then offers the text of the line records by
    // reference.
    s.source_path.clear();
    std::string text;
    if (s.symbols.present) {
      s.source_name = base_name(s.symbols.path);
      for (const std::string& candidate :
           {s.symbols.absolute, absolute(s.symbols.path, s.launch.cwd)}) {
        // The checksum must hold, because a file edited since compilation would show stops on the
        // wrong lines. If neither path passes, the search goes on beside the p-code file.
        if (!candidate.empty() && read_file(candidate, text) &&
            checksum_text(fnv1a64(text)) == s.symbols.checksum) {
          s.source_path = candidate;
          return;
        }
      }
    }
    // Both /w/demo.pcd and /w/demo give /w/demo.pas.
    std::string beside =
        program.substr(0, program.size() - (ends_with_ci(program, ".pcd") ? 4 : 0)) + ".pas";
    if (s.source_name.empty()) s.source_name = base_name(beside);
    // A program launched as .pas was compiled into the scratch folder, where no source lies beside
    // it, so the launched file itself is the candidate.
    if (s.launch.program.size() > 4 && ends_with_ci(s.launch.program, ".pas"))
      beside = absolute(s.launch.program, s.launch.cwd);
    // There is no checksum to go by here; the file's lines are compared with the records instead.
    if (read_file(beside, text) && s.lines.matches(text)) s.source_path = beside;
  }

  // With a path the editor opens the file itself; with a sourceReference it asks for the text
  // through the source request.
  Json source() const {
    if (!s.source_path.empty())
      return {{"name", base_name(s.source_path)}, {"path", s.source_path}};
    return {{"name", s.source_name}, {"sourceReference", kSourceReference}};
  }

  // Accepts our own reference, the same path or the same file under another path. When no source
  // file was found, the base name alone has to match.
  bool is_our_source(const Json& src) const {
    if (!src.is_object()) return false;
    long ref = 0;
    if (get_int(src, "sourceReference", ref) && ref == kSourceReference) return true;
    auto path = src.find("path");
    if (path == src.end() || !path->is_string()) return false;
    std::string p = path->get<std::string>();
    if (!s.source_path.empty()) return p == s.source_path || same_file(p, s.source_path);
    return base_name(p) == s.source_name;
  }

  // -- break points ------------------------------------------------------------------------

  DebugEngine& engine() { return s.state->engine; }

  // A condition, hit count or log message that does not parse, or names what the routine of
  // the break point does not see, leaves it unverified with the reason.
  void check_options(EditorBreakPoint& b) {
    // The address is needed for the scope of names: a routine break point has its own, a line
    // break point takes the first mark of its line.
    int address = b.address;
    if (b.line >= 0) {
      auto mark = s.lines.first_mark.find(b.line);
      address = mark == s.lines.first_mark.end() ? -1 : mark->second;
    }
    if (address < 0) return;  // not placed: its message says why
    // The texts are tried on a throwaway break point, one after another up to the first error;
    // install_break_points applies them again to the engine's own.
    BreakPoint probe;
    std::string error = set_condition(probe, b.condition);
    if (error.empty()) error = set_hit_condition(probe, b.hit_condition);
    if (error.empty()) error = set_log_message(probe, b.log_message);
    if (error.empty() && (probe.condition.ok() || !probe.log.empty())) {
      // Symbols are needed only where there is something to evaluate: a log message without
      // {expressions} works in a program that has none.
      bool holes = probe.condition.ok();
      for (const LogPiece& piece : probe.log) holes = holes || piece.expression.ok();
      const SymProcedure* p = proc_at(s.symbols, address);
      if (holes && !s.symbols.present)
        error = "no debug symbols in this program: conditions and {expressions} need them";
      else if (holes)
        error = check_names(s.symbols, probe, p != nullptr ? p->id : 0);
    }
    b.verified = error.empty();
    b.message = error;
  }

  // The engine's break points from the editor's. The hits counted so far stay with the line
  // or routine: the editor sends a source's break points anew whenever one of them changes.
  void install_break_points() {
    DebugEngine& e = engine();
    // Taken out before the clearing, since the hit counts are copied from here below.
    std::vector<BreakPoint> before = std::move(e.break_points);
    e.clear_break_points();
    if (s.launch.no_debug) return;
    for (const std::vector<EditorBreakPoint>* list : {&s.line_breaks, &s.function_breaks}) {
      for (const EditorBreakPoint& b : *list) {
        if (!b.verified) continue;
        // The engine hands out an id of its own, which is used once to find the new entry and then
        // replaced by the editor's.
        int id = b.line >= 0 ? e.add_break_point(static_cast<int16_t>(b.line))
                             : e.add_routine_break_point(b.address);
        BreakPoint& into = *e.find_break_point(id);
        into.id = b.id;  // stops name the editor's ids
        set_condition(into, b.condition);
        set_hit_condition(into, b.hit_condition);
        set_log_message(into, b.log_message);
        for (const BreakPoint& old : before) {
          if (old.line == into.line && old.routine == into.routine) into.hits = old.hits;
        }
      }
    }
  }

  Json break_json(const EditorBreakPoint& b) {
    Json j = {{"id", b.id}, {"verified", b.verified}};
    if (!b.message.empty()) j["message"] = b.message;
    int line = b.line >= 0      ? b.line
               : b.address >= 0 ? s.lines.line_at[static_cast<size_t>(b.address)]
                                : -1;
    if (line >= 0) {
      j["line"] = line - s.line_offset;
      j["source"] = source();
    }
    return j;
  }

  // An option that is absent or not a string is ignored, so the field keeps its default.
  static void read_options(const Json& from, EditorBreakPoint& b) {
    for (auto [name, into] : {std::pair{"condition", &b.condition},
                              {"hitCondition", &b.hit_condition},
                              {"logMessage", &b.log_message}}) {
      auto it = from.find(name);
      if (it != from.end() && it->is_string()) *into = it->get<std::string>();
    }
  }

  // Replaces the line break points as a whole and answers in the order asked, one entry for each.
  // Those that cannot be placed are answered but not stored.
  Json set_line_breaks(const Json& src, const std::vector<EditorBreakPoint>& wanted) {
    s.line_breaks.clear();
    Json list = Json::array();
    bool ours = is_our_source(src);
    for (EditorBreakPoint b : wanted) {
      b.id = s.next_break_id++;
      int asked = b.line;
      // A line without code moves on to the next one that has some: asked for 10 with the next
      // mark on 12, the break point lands on 12.
      b.line = ours && asked >= 0 && asked < kLines ? s.lines.marked_line_from(asked) : -1;
      if (b.line < 0) {
        b.message = ours ? "no code at or after this line" : "not a source of this program";
        Json j = break_json(b);
        // break_json gives no line for an unplaced break point, so the line asked for is put back.
        j["line"] = asked - s.line_offset;
        list.push_back(j);
        continue;
      }
      b.verified = true;
      check_options(b);
      list.push_back(break_json(b));
      // Stored even when check_options has just refused its condition: prepare checks it again,
      // and a new build may make it valid.
      s.line_breaks.push_back(std::move(b));
    }
    install_break_points();
    return list;
  }

  void resolve_function_breaks() {
    for (EditorBreakPoint& b : s.function_breaks) {
      // What an earlier program gave is reset first, so a routine that no longer exists does not
      // keep its old address.
      b.address = -1;
      b.verified = false;
      b.message = s.symbols.present ? "no procedure or function " + b.routine
                                    : "no debug symbols in this program";
      for (const SymProcedure& p : s.symbols.procs) {
        if (p.id < 0 || !same_name(p.name, b.routine)) continue;
        const Machine& m = machine_of(*s.state);
        // The break point goes on the first rem record from the later of body and entry onwards,
        // whose line break_json then reads from the line table. The scan stays within both the
        // routine and the loaded code.
        for (int k = std::max(p.body, p.entry); k < p.end && k < m.code_size; ++k) {
          if (m.code[k].op == Op::rem) {
            b.address = k;
            break;
          }
        }
        // The first routine with the name decides; if it has no rem record, the break point stays
        // unverified.
        break;
      }
      if (b.address < 0) continue;
      b.verified = true;
      b.message.clear();
      check_options(b);
    }
  }

  // A data break point's id for the editor: the value's byte range, type and name.
  static std::string data_id(const DataBreakPoint& d) {
    // Address 1200, size 2, type 3 and name a[1] give 1200:2:3:a[1]. The name comes last, so it
    // may itself contain colons.
    return std::to_string(d.address) + ":" + std::to_string(d.size) + ":" + std::to_string(d.type) +
           ":" + d.name;
  }

  static bool read_data_id(const std::string& text, DataBreakPoint& d) {
    unsigned address = 0;
    int size = 0, type = 0, used = 0;
    // %n is not counted in sscanf's result and is reached only when the third colon matched, hence
    // the test of used. In 1200:2:3:a[1] it becomes 9, where the name starts. The ranges are
    // checked because the text comes back from the client.
    if (std::sscanf(text.c_str(), "%u:%d:%d:%n", &address, &size, &type, &used) != 3 || used == 0 ||
        address > 0xFFFF || size < 1 || size > kMemoryBytes)
      return false;
    d.address = static_cast<uint16_t>(address);
    d.size = size;
    d.type = type;
    d.name = text.substr(static_cast<size_t>(used));
    return true;
  }

  // Builds the engine's watch points anew from the session's list and drops hits noted for the old
  // ones.
  void install_watch_points() {
    DebugEngine& e = engine();
    e.watch_points.clear();
    e.watch_hits.clear();
    if (!s.launch.no_debug) {
      for (const DataBreakPoint& d : s.data_breaks) {
        e.add_watch_point(m(), d.name, d.address, d.size, d.type);
        e.watch_points.back().id = d.id;  // stops name the editor's ids
      }
    }
    // Also called with an empty list, so that removing the last watch point is passed on to the
    // tracking as well.
    zuvu::watch_writes(e, s.state->track);
  }

  // -- stops -------------------------------------------------------------------------------

  const Machine& m() const { return machine_of(*s.state); }

  // Holds the engine's call open for the length of a stop: requests are served here until a
  // handler changes the run state. An ending leaves by an exception instead, either from a handler
  // or because the channel closed.
  void stop_here(const std::string& reason, const std::string& text, Json hit) {
    // Output written before the stop must reach the editor before the stop itself.
    flush_output();
    s.pause_pending = false;
    // The command for the engine unless a handler chooses another one.
    s.resume = Command::kContinue;
    s.inspection.clear();
    s.inspection.symbols = &s.symbols;
    s.inspection.machine = &m();
    s.inspection.file_binding = [st = s.state.get()](uint16_t key) {
      return file_binding(*st, key);
    };
    s.inspection.frames = call_stack(s.symbols, m());
    // There must be at least one frame, since requests without a frameId use index 0. The pc
    // already points past the current instruction, hence the 1 taken off.
    if (s.inspection.frames.empty()) {
      Frame f;
      f.mp = m().mp;
      f.address = m().pc - 1;
      s.inspection.frames.push_back(f);
    }
    Json body = {{"reason", reason}, {"threadId", kThread}, {"allThreadsStopped", true}};
    if (!text.empty()) {
      body["description"] = text;
      body["text"] = text;
    }
    if (!hit.empty()) body["hitBreakpointIds"] = hit;
    // Set before the event goes out: the editor may ask for threads or the stack as soon as it
    // sees it.
    s.set_run_state(RunState::kStopped);
    c.event("stopped", body);
    while (s.run_state == RunState::kStopped) {
      Json request;
      if (!c.wait(request)) throw EndRun{EndRun::kGone, {}};
      dispatch(request);
    }
    // References handed out during the stop end here, since the store is about to change.
    s.inspection.clear();
  }

  // Requests that arrived while the program runs, taken at a source-line mark.
  void service_running() {
    Json request;
    bool closed = false;
    while (c.poll(request, closed)) dispatch(request);
    // The requests that had arrived are served first; a closed channel then ends the run, as
    // nobody is left to steer it.
    if (closed) throw EndRun{EndRun::kGone, {}};
  }

  // At every source-line mark the engine looks at: requests that arrived are served, and the
  // line is noted for the error report.
  bool pause_requested() {
    // The engine is looking at this mark, so the line noted below is current and error() need not
    // search for it.
    s.between_marks = false;
    // This runs at line after line, so poll is called just when the flag says that something
    // waits.
    if (c.attention.load(std::memory_order_relaxed)) service_running();
    if (s.launch.no_debug) return false;
    // The pc has moved past the mark, so the mark is one back; the bounds keep the table index
    // valid before the first instruction.
    int at = m().pc - 1;
    int line = at >= 0 && at < kCodeRecords ? s.lines.line_at[static_cast<size_t>(at)] : -1;
    if (line >= 0) set_current_line(*s.state, line);
    return s.pause_pending;
  }

  // The engine stopped the run: the editor is told why, and says how it goes on.
  Command stopped(StopReason reason) {
    // Returns the command that a handler left in s.resume while stop_here was waiting.
    DebugEngine& e = engine();
    s.exception_text.clear();  // a line's stop, not an error's
    std::string why = "step", text;
    Json hits = Json::array();
    switch (reason) {
      case StopReason::kEntry: why = "entry"; break;
      case StopReason::kPause: why = "pause"; break;
      case StopReason::kBreakPoint:
        why = "breakpoint";
        for (int id : e.stopped_by) {
          hits.push_back(id);
          for (const EditorBreakPoint& b : s.function_breaks) {
            // The first id decides the reason, since hits holds one entry at that moment: a line
            // break point followed by a function break point on the same spot is reported as a
            // plain breakpoint.
            if (b.id == id && hits.size() == 1) why = "function breakpoint";
          }
        }
        break;
      case StopReason::kWatch:
        why = "data breakpoint";
        for (const WatchHit& h : e.watch_hits) {
          hits.push_back(h.id);
          // Several watched values can change before one stop, so their descriptions are joined
          // with semicolons.
          if (!text.empty()) text += "; ";
          text += h.name + " changed from " + h.old_text + " to " + h.new_text + " on line " +
                  std::to_string(h.line);
        }
        break;
      case StopReason::kStep:
      case StopReason::kBypassDone: break;
    }
    if (hits.empty()) hits = Json{};
    stop_here(why, text, hits);
    return s.resume;
  }

  void log(const std::string& text) {
    // The program's own output so far is sent first, so the log message appears at its proper
    // place in it.
    flush_output();
    c.event("output", {{"category", "console"}, {"output", text + "\n"}});
  }

  // Whether only break points can stop the run from here: no step, no pause, no request
  // waiting. A request that arrives later interrupts the fast run.
  bool only_break_points_stop() {
    // A waiting request refuses the fast run, so that it can be served at the next mark.
    if (c.attention.load(std::memory_order_relaxed)) return false;
    if (!s.launch.no_debug && s.pause_pending) return false;
    // Tells error() that the noted line may be out of date, since marks now pass without
    // pause_requested being called.
    s.between_marks = true;
    return true;
  }

  void error(const char* message) {
    // A fast run told the engine of no mark since the last stop: the line is the last mark's
    // before the error's address.
    if (s.between_marks) {
      int line = s.lines.line_before(m().pc - 1);
      if (line >= 0) set_current_line(*s.state, line);
    }
    // A waiting request is served before the decision, since it may switch stopping on errors on
    // or off.
    if (c.attention.load(std::memory_order_relaxed)) service_running();
    if (!s.launch.no_debug && s.stop_on_errors) {
      // The cause as standard error names it: the file, line and column, what failed and why.
      s.exception_text = describe_run_time_error(*s.state, s.symbols, message).text;
      // How the editor resumes makes no difference here: the command is not handed to the engine,
      // and the error report follows.
      stop_here("exception", s.exception_text, {});
    } else {
      flush_output();
    }
    s.reporting = true;  // the report that follows is the program's error output
  }

  void report_end() {
    // Sent while reporting is still set, because flush_output takes the label of the text from it.
    flush_output();
    s.reporting = false;
  }

  // -- the run -----------------------------------------------------------------------------

  void run_program() {
    // Each turn is one run of the loaded program. A restart that prepares successfully asks for
    // another turn; other endings leave the loop.
    for (bool again = true; again && s.run_state != RunState::kEnding;) {
      again = false;
      s.set_run_state(RunState::kRunning);
      s.reporting = false;
      DebugEngine& e = engine();
      e.symbols = &s.symbols;
      e.steps_meet_break_points = true;
      if (s.launch.record && !s.launch.no_debug) begin_recording(*s.state);
      // A false value here lets the run stop at its entry. Without debugging, stopOnEntry has no
      // effect.
      e.run_to_break_point = !s.launch.stop_on_entry || s.launch.no_debug;
      s.last_drain_ms = now_ms();  // output gathers for a moment before its first event
      int status = 0;
      bool ended = true;
      EndRun why{EndRun::kGone, {}};
      try {
        status = run_loaded(*s.state);
      } catch (const EndRun& e) {
        ended = false;
        why = e;
        // A run cut short by the exception has not reached its normal end, so it is finished here
        // before anything is answered or loaded.
        status = finish_run(*s.state, 0);
      }
      // Set before the final events, so a request for threads that follows them gets an empty
      // list.
      s.set_run_state(RunState::kIdle);
      s.pause_pending = false;
      flush_output();
      s.reporting = false;
      if (ended) {
        c.event("exited", {{"exitCode", status}});
        c.event("terminated");
        // Leaves the loop, as again is false; serve then goes on waiting, and the editor may still
        // restart or disconnect.
        continue;
      }
      switch (why.why) {
        case EndRun::kRestart: {
          // The request is answered before the program is prepared, so a failure to load can no
          // longer be the answer: it is sent as output, followed by the end of the session's
          // program.
          c.respond(why.request);
          std::string error;
          if (!prepare(error)) {
            c.event("output", {{"category", "stderr"}, {"output", error + "\n"}});
            c.event("terminated");
          } else {
            again = true;
          }
          break;
        }
        case EndRun::kTerminate:
          c.respond(why.request);
          c.event("terminated");
          break;
        case EndRun::kDisconnect:
          c.respond(why.request);
          // Ends both this loop and the one in serve, whereas terminate leaves the session open
          // for further requests.
          s.set_run_state(RunState::kEnding);
          break;
        case EndRun::kGone: s.set_run_state(RunState::kEnding); break;
      }
    }
  }

  // -- requests ----------------------------------------------------------------------------

  // What a request needs of the session before its handler runs.
  enum class Needs : uint8_t {
    kNothing,
    kLaunch,  // a program launched (running or not)
    kRun,     // a program in a run, stopped or not
    kStop,    // a program stopped
  };
  using Handler = void (Handlers::*)(const Json& request, const Json& args);
  struct Route {
    const char* command;
    Handler handle;
    Needs needs;
  };

  // Answers the request itself when the state does not fit, so dispatch just skips the handler.
  // The check matters because requests also arrive in the middle of a run, when there is no
  // inspection to look into.
  bool meets(const Json& request, Needs needs) {
    switch (needs) {
      case Needs::kNothing: return true;
      case Needs::kLaunch:
        if (s.run_state != RunState::kIdle) return true;
        c.fail(request, "no program is launched");
        return false;
      case Needs::kRun:
        if (s.in_run()) return true;
        c.fail(request, "no program is running");
        return false;
      case Needs::kStop:
        if (s.run_state == RunState::kStopped) return true;
        c.fail(request, "the program is not stopped");
        return false;
    }
    return false;
  }

  // Defined after the route table, which needs the complete class for its member pointers.
  void dispatch(const Json& request);

  bool frame_index(const Json& request, const Json& args, int& index) {
    long id = 0;
    // Frame ids are positions counted from 1, as stack_trace gives them: with three frames, ids 1
    // to 3 become indexes 0 to 2. Without an id the innermost frame is meant.
    if (!get_int(args, "frameId", id)) {
      index = 0;
      return true;
    }
    if (id < 1 || id > static_cast<long>(s.inspection.frames.size())) {
      c.fail(request, "no frame " + std::to_string(id));
      return false;
    }
    index = static_cast<int>(id - 1);
    return true;
  }

  void resume(const Json& request, Command how) {
    // Changing the state ends the loop in stop_here, which then returns this command to the
    // engine. A continue that arrives while the program is already running is answered and changes
    // nothing.
    if (s.run_state == RunState::kStopped) {
      s.resume = how;
      s.set_run_state(RunState::kRunning);
    }
    if (how == Command::kContinue)
      c.respond(request, {{"allThreadsContinued", true}});
    else
      c.respond(request);
  }

  void do_continue(const Json& request, const Json&) { resume(request, Command::kContinue); }
  void next(const Json& request, const Json&) { resume(request, Command::kNext); }
  void step_in(const Json& request, const Json&) { resume(request, Command::kStep); }
  void step_out(const Json& request, const Json&) { resume(request, Command::kStepOut); }
  // Backwards through the run record: stepBack as next runs backwards, over calls.
  void step_back(const Json& request, const Json&) { travel(request, Command::kStepBackOver); }
  void reverse_continue(const Json& request, const Json&) {
    travel(request, Command::kReverseContinue);
  }
  void travel(const Json& request, Command how) {
    if (engine().record == nullptr)
      return c.fail(request, "the run is not recorded (launch argument record)");
    // The record goes back from the marks of lines; an error stops the run inside its line.
    if (!s.exception_text.empty())
      return c.fail(request, "stepping back starts at a line, not at a run-time error");
    resume(request, how);
  }

  void configuration_done(const Json& request, const Json&) {
    s.configured = true;  // a launched program starts once this request is answered
    // Its thread is listed from here on: the editor asks for threads as soon as this answer
    // arrives, which can be before the run loop has started the program.
    s.set_run_state(s.run_state);
    c.respond(request);
  }

  void pause(const Json& request, const Json&) {
    // Also before the run loop has started the program (configurationDone answered a moment
    // ago): the pause is then taken at its first line instead of being lost.
    if (s.run_state == RunState::kRunning || s.run_state == RunState::kLaunched)
      s.pause_pending = true;
    c.respond(request);
  }

  void scopes_request(const Json& request, const Json& args) {
    // Unlike evaluate, where a missing frameId means the innermost frame, this request must name
    // one.
    if (!args.contains("frameId")) return c.fail(request, "missing argument frameId");
    int index = 0;
    if (!frame_index(request, args, index)) return;
    c.respond(request, {{"scopes", scopes(s.inspection, index)}});
  }

  void variables_request(const Json& request, const Json& args) {
    long ref = 0, start = 0, count = 0;
    if (!get_int(args, "variablesReference", ref))
      return c.fail(request, "missing argument variablesReference");
    get_int(args, "start", start);
    get_int(args, "count", count);  // 0 or none: all from start on
    Container* box = s.inspection.find(ref);
    if (box == nullptr)
      return c.fail(request, "no variables with reference " + std::to_string(ref));
    // The container is listed in full even when a page is asked for, so set_variable finds
    // children outside the page too.
    Json list = variables(s.inspection, *box);
    if (start > 0 || count > 0) {
      Json page = Json::array();
      // Start 5 and count 3 give the elements 5, 6 and 7; a start beyond the end gives an empty
      // page.
      for (long i = std::max(0L, start);
           i < static_cast<long>(list.size()) && (count <= 0 || i < start + count); ++i)
        page.push_back(list[static_cast<size_t>(i)]);
      list = std::move(page);
    }
    c.respond(request, {{"variables", list}});
  }

  void evaluate_request(const Json& request, const Json& args) {
    auto e = args.find("expression");
    if (e == args.end() || !e->is_string()) return c.fail(request, "missing argument expression");
    int index = 0;
    if (!frame_index(request, args, index)) return;
    Json body;
    std::string error;
    if (!evaluate(s.inspection, index, e->get<std::string>(), body, error))
      return c.fail(request, error);
    c.respond(request, body);
  }

  void set_variable_request(const Json& request, const Json& args) {
    long ref = 0;
    auto name = args.find("name");
    auto value = args.find("value");
    if (!get_int(args, "variablesReference", ref) || name == args.end() || !name->is_string() ||
        value == args.end() || !value->is_string())
      return c.fail(request, "missing argument variablesReference, name or value");
    Container* box = s.inspection.find(ref);
    if (box == nullptr)
      return c.fail(request, "no variables with reference " + std::to_string(ref));
    Json body;
    std::string error;
    if (!set_variable(s.inspection, *box, name->get<std::string>(), value->get<std::string>(),
                      *s.state, body, error))
      return c.fail(request, error);
    c.respond(request, body);
  }

  void exception_info(const Json& request, const Json&) {
    // The text was stored by error() for this stop; stopped() empties it, so at an ordinary stop
    // the description is empty.
    c.respond(request, {{"exceptionId", "run-time error"},
                        {"description", s.exception_text},
                        {"breakMode", "always"}});
  }

  void disconnect(const Json& request, const Json&) {
    // In a run the engine has to be unwound first, and run_program sends the answer; outside one
    // the request can be answered here.
    if (s.in_run()) throw EndRun{EndRun::kDisconnect, request};
    c.respond(request);
    s.set_run_state(RunState::kEnding);
  }

  void terminate(const Json& request, const Json&) {
    if (s.in_run()) throw EndRun{EndRun::kTerminate, request};
    c.respond(request);
    // With no run to end, the event is sent all the same, so the editor learns that the program is
    // over.
    c.event("terminated");
  }
  void initialize(const Json& request, const Json& args) {
    // Lines and columns are counted from 1 unless the client says otherwise.
    auto from_one = [&](const char* name) {
      auto it = args.find(name);
      return it == args.end() || !it->is_boolean() || it->get<bool>();
    };
    s.line_offset = from_one("linesStartAt1") ? 0 : 1;
    s.column_base = from_one("columnsStartAt1") ? 1 : 0;
    // Stepping back is announced before it is known whether a run will be recorded; travel refuses
    // it when there is no record.
    c.respond(request,
              {{"supportsConfigurationDoneRequest", true},
               {"supportsFunctionBreakpoints", true},
               {"supportsConditionalBreakpoints", true},
               {"supportsHitConditionalBreakpoints", true},
               {"supportsLogPoints", true},
               {"supportsDataBreakpoints", true},
               {"supportsEvaluateForHovers", true},
               {"supportsSetVariable", true},
               {"supportsRestartRequest", true},
               {"supportsTerminateRequest", true},
               {"supportsExceptionInfoRequest", true},
               {"supportsDelayedStackTraceLoading", true},
               {"supportsStepBack", true},
               {"supportsGotoTargetsRequest", false},
               {"exceptionBreakpointFilters",
                Json::array(
                    {{{"filter", "runtime"}, {"label", "Run-time errors"}, {"default", true}}})}});
  }

  void do_launch(const Json& request, const Json& args) {
    // A program that has ended leaves the state idle, so another launch is accepted in the same
    // session.
    if (s.run_state != RunState::kIdle) return c.fail(request, "a program is already launched");
    std::string error;
    if (!read_launch_arguments(args, s.launch, error)) return c.fail(request, error);
    if (!prepare(error)) return c.fail(request, error);
    // The program waits in the launched state until configurationDone, which gives the editor time
    // to send its break points.
    s.configured = false;
    s.pause_pending = false;
    s.set_run_state(RunState::kLaunched);
    c.respond(request);
    // Sent once the program is loaded, so the break points that the editor sends in reply can be
    // placed on real lines.
    c.event("initialized");
  }

  void set_breakpoints(const Json& request, const Json& args) {
    auto src = args.find("source");
    if (src == args.end() || !src->is_object()) return c.fail(request, "missing argument source");
    std::vector<EditorBreakPoint> wanted;
    auto line_of = [&](long line) {
      EditorBreakPoint b;
      // The clamp comes before the cast, so a huge number cannot wrap into a valid line. Both
      // ends, -1 and 32768, are refused by set_line_breaks.
      b.line = static_cast<int>(std::clamp(line + s.line_offset, -1L, static_cast<long>(kLines)));
      return b;
    };
    auto bps = args.find("breakpoints");
    if (bps != args.end() && bps->is_array()) {
      for (const Json& b : *bps) {
        long line = 0;
        if (!b.is_object() || !get_int(b, "line", line))
          return c.fail(request, "a break point without a line");
        wanted.push_back(line_of(line));
        read_options(b, wanted.back());
      }
    } else if (auto lines = args.find("lines"); lines != args.end() && lines->is_array()) {
      // The plain list of line numbers, read when there is no breakpoints array; such break points
      // carry no options.
      for (const Json& l : *lines) {
        if (!l.is_number_integer()) return c.fail(request, "a break point line is not a number");
        wanted.push_back(line_of(l.get<long>()));
      }
    }
    c.respond(request, {{"breakpoints", set_line_breaks(*src, wanted)}});
  }

  void set_function_breakpoints(const Json& request, const Json& args) {
    auto bps = args.find("breakpoints");
    if (bps == args.end() || !bps->is_array())
      return c.fail(request, "missing argument breakpoints");
    // Collected apart from the session's list, so an entry without a name refuses the request and
    // leaves the earlier break points in place.
    std::vector<EditorBreakPoint> breaks;
    for (const Json& b : *bps) {
      // find is not called on a value that is not an object; the test below sees that case first
      // and does not use name.
      auto name = b.is_object() ? b.find("name") : b.end();
      if (!b.is_object() || name == b.end() || !name->is_string())
        return c.fail(request, "a function break point without a name");
      EditorBreakPoint f;
      f.id = s.next_break_id++;
      f.routine = name->get<std::string>();
      read_options(b, f);
      breaks.push_back(std::move(f));
    }
    s.function_breaks = std::move(breaks);
    // Places come before installing, since unverified break points are skipped there. Before a
    // launch none can be placed, and prepare tries again.
    resolve_function_breaks();
    install_break_points();
    Json list = Json::array();
    for (const EditorBreakPoint& b : s.function_breaks) list.push_back(break_json(b));
    c.respond(request, {{"breakpoints", list}});
  }

  void set_exception_breakpoints(const Json& request, const Json& args) {
    auto filters = args.find("filters");
    if (filters == args.end() || !filters->is_array())
      return c.fail(request, "missing argument filters");
    // The list replaces the earlier choice, so an empty one turns stopping on errors off.
    s.stop_on_errors = false;
    for (const Json& f : *filters) {
      if (f == "runtime") s.stop_on_errors = true;
    }
    c.respond(request);
  }

  // What a data break point would watch: a child of a listed container, or an expression that
  // names a variable, seen from a frame.
  void data_breakpoint_info(const Json& request, const Json& args) {
    auto name = args.find("name");
    if (name == args.end() || !name->is_string()) return c.fail(request, "missing argument name");
    const std::string text = name->get<std::string>();
    auto refuse = [&](const std::string& why) {
      // A refusal is a successful answer with a null dataId, which in the protocol means that the
      // value cannot be watched.
      c.respond(request, {{"dataId", nullptr}, {"description", why}});
    };
    if (!s.symbols.present) return refuse("no debug symbols in this program");
    DataBreakPoint d;
    d.name = text;
    long ref = 0;
    // Reference 0 is treated as none, and the name is then evaluated as an expression.
    if (get_int(args, "variablesReference", ref) && ref != 0) {
      Container* box = s.inspection.find(ref);
      const Container::Child* child = nullptr;
      if (box != nullptr) {
        // Searches the children as last listed, so the container must have been shown in this
        // stop.
        for (const Container::Child& k : box->children) {
          if (k.name == text && k.located) child = &k;
        }
      }
      if (child == nullptr) return refuse("no variable " + text + " here");
      d.address = child->address;
      d.type = child->type;
      if (!box->path.empty()) d.name = box->path + (text.starts_with('[') ? "" : ".") + text;
    } else {
      int index = 0;
      if (!frame_index(request, args, index)) return;
      ExprResult r =
          evaluate(s.symbols, m(), s.inspection.frames[static_cast<size_t>(index)], text);
      if (!r.ok) return refuse(r.error);
      // A computed value such as a sum has no bytes in the store to watch.
      if (!r.value.place.ok) return refuse(text + " is not a variable");
      d.address = r.value.place.address;
      d.type = r.value.place.type;
    }
    const SymType* t = find_type(s.symbols, d.type);
    // The watch covers a range of bytes, so a type of unknown size has to be refused.
    d.size = t != nullptr ? t->size : 0;
    if (d.size < 1) return refuse("the size of " + d.name + " is unknown");
    // The id holds a plain store address, hence canPersist is false: the editor should not keep it
    // for a later session.
    c.respond(request, {{"dataId", data_id(d)},
                        {"description", d.name},
                        {"accessTypes", Json::array({"write"})},
                        {"canPersist", false}});
  }

  void set_data_breakpoints(const Json& request, const Json& args) {
    auto bps = args.find("breakpoints");
    if (bps == args.end() || !bps->is_array())
      return c.fail(request, "missing argument breakpoints");
    std::vector<DataBreakPoint> breaks;
    Json list = Json::array();
    for (const Json& b : *bps) {
      auto id = b.is_object() ? b.find("dataId") : b.end();
      DataBreakPoint d;
      // Refused entries get an id and an answer too, so the reply matches the request entry by
      // entry; they are not stored.
      d.id = s.next_break_id++;
      std::string why;
      if (id == b.end() || !id->is_string() || !read_data_id(id->get<std::string>(), d))
        why = "not a data break point of this adapter";
      else if (auto access = b.find("accessType");
               access != b.end() && access->is_string() && *access != "write")
        why = "only writes are watched";
      else if (b.contains("condition") || b.contains("hitCondition"))
        why = "a data break point takes no condition or hit count";
      if (!why.empty()) {
        list.push_back({{"id", d.id}, {"verified", false}, {"message", why}});
        continue;
      }
      list.push_back({{"id", d.id}, {"verified", true}, {"description", d.name}});
      breaks.push_back(std::move(d));
    }
    s.data_breaks = std::move(breaks);
    // With no program loaded for a run the list is just kept, and prepare installs it later.
    if (s.in_run() || s.run_state == RunState::kLaunched) install_watch_points();
    c.respond(request, {{"breakpoints", list}});
  }

  void stack_trace(const Json& request, const Json& args) {
    long start = 0, levels = 0;
    get_int(args, "startFrame", start);
    get_int(args, "levels", levels);
    const std::vector<Frame>& frames = s.inspection.frames;
    Json list = Json::array();
    // The editor may fetch the stack in parts: startFrame 2 with levels 3 gives frames 2, 3 and 4,
    // while totalFrames tells the full number. No levels, or 0, means all the rest.
    for (long i = std::max(0L, start);
         i < static_cast<long>(frames.size()) && (levels <= 0 || i < start + levels); ++i) {
      const Frame& f = frames[static_cast<size_t>(i)];
      const SymProcedure* p = f.proc >= 0 ? find_proc(s.symbols, f.proc) : nullptr;
      std::string name;
      if (p != nullptr) {
        name = p->name;
      } else if (i + 1 == static_cast<long>(frames.size())) {
        name = "main program";
      } else {
        // A routine without symbols is named after the q operand of the instruction at which its
        // caller stands. The outermost frame was handled above, so a caller exists.
        const Frame& caller = frames[static_cast<size_t>(i + 1)];
        int entry =
            caller.address >= 0 && caller.address < kCodeRecords ? m().code[caller.address].q : -1;
        name = "code " + std::to_string(entry);
      }
      int line =
          f.mark >= 0 && f.mark < kCodeRecords ? s.lines.line_at[static_cast<size_t>(f.mark)] : -1;
      // Without a line recorded at the frame's mark, the nearest one before its address is used.
      // If there is none either, the line is sent as 0 and the source is left out below.
      if (line < 0) line = s.lines.line_before(f.address, p != nullptr ? p->entry : 0);
      Json frame = {{"id", i + 1},
                    {"name", name},
                    {"line", std::max(line, 0) - s.line_offset},
                    {"column", line > 0 ? s.column_base : 0}};
      if (line > 0) frame["source"] = source();
      frame["instructionPointerReference"] = std::to_string(f.address);
      list.push_back(frame);
    }
    c.respond(request, {{"stackFrames", list}, {"totalFrames", frames.size()}});
  }

  void source_request(const Json& request, const Json& args) {
    long ref = 0;
    // The reference may stand in the arguments or inside their source object; the outer one is
    // preferred.
    if (!get_int(args, "sourceReference", ref)) {
      auto src = args.find("source");
      if (src != args.end() && src->is_object()) get_int(*src, "sourceReference", ref);
    }
    // The text rebuilt from the line records is served for our own reference, once a program has
    // been prepared.
    if (ref == kSourceReference && !s.pcode_path.empty()) {
      return c.respond(request, {{"content", s.lines.as_text()}, {"mimeType", "text/x-pascal"}});
    }
    auto src = args.find("source");
    if (ref == 0 && src != args.end() && is_our_source(*src) && !s.source_path.empty()) {
      std::string text;
      if (read_file(s.source_path, text)) return c.respond(request, {{"content", text}});
    }
    c.fail(request, "no source with reference " + std::to_string(ref));
  }

  void restart(const Json& request, const Json& args) {
    if (s.launch.program.empty()) return c.fail(request, "nothing was launched");
    auto config = args.find("arguments");
    if (config != args.end() && config->is_object()) {
      // Read into a local first, so a bad new configuration leaves the old launch usable. Without
      // one the last launch is repeated.
      LaunchArguments l;
      std::string error;
      if (!read_launch_arguments(*config, l, error)) return c.fail(request, error);
      s.launch = std::move(l);
    }
    // A running program cannot be replaced beneath the engine, so the run is unwound and
    // run_program does the preparing. Outside a run it is done here, and a failure can still be
    // the answer.
    if (s.in_run()) throw EndRun{EndRun::kRestart, request};
    std::string error;
    if (!prepare(error)) return c.fail(request, error);
    c.respond(request);
    s.set_run_state(RunState::kLaunched);  // and runs at once when configured
  }
};

// threads is answered by the channel itself, at once even while the program runs.
constexpr Handlers::Route kRoutes[] = {
    {"initialize", &Handlers::initialize, Handlers::Needs::kNothing},
    {"launch", &Handlers::do_launch, Handlers::Needs::kNothing},
    {"setBreakpoints", &Handlers::set_breakpoints, Handlers::Needs::kNothing},
    {"setFunctionBreakpoints", &Handlers::set_function_breakpoints, Handlers::Needs::kNothing},
    {"setExceptionBreakpoints", &Handlers::set_exception_breakpoints, Handlers::Needs::kNothing},
    {"dataBreakpointInfo", &Handlers::data_breakpoint_info, Handlers::Needs::kStop},
    {"setDataBreakpoints", &Handlers::set_data_breakpoints, Handlers::Needs::kNothing},
    {"configurationDone", &Handlers::configuration_done, Handlers::Needs::kLaunch},
    {"continue", &Handlers::do_continue, Handlers::Needs::kRun},
    {"next", &Handlers::next, Handlers::Needs::kStop},
    {"stepIn", &Handlers::step_in, Handlers::Needs::kStop},
    {"stepOut", &Handlers::step_out, Handlers::Needs::kStop},
    {"pause", &Handlers::pause, Handlers::Needs::kRun},
    {"stackTrace", &Handlers::stack_trace, Handlers::Needs::kStop},
    {"scopes", &Handlers::scopes_request, Handlers::Needs::kStop},
    {"variables", &Handlers::variables_request, Handlers::Needs::kStop},
    {"evaluate", &Handlers::evaluate_request, Handlers::Needs::kStop},
    {"setVariable", &Handlers::set_variable_request, Handlers::Needs::kStop},
    {"source", &Handlers::source_request, Handlers::Needs::kNothing},
    {"exceptionInfo", &Handlers::exception_info, Handlers::Needs::kStop},
    {"disconnect", &Handlers::disconnect, Handlers::Needs::kNothing},
    {"terminate", &Handlers::terminate, Handlers::Needs::kNothing},
    {"restart", &Handlers::restart, Handlers::Needs::kNothing},
    {"stepBack", &Handlers::step_back, Handlers::Needs::kStop},
    {"reverseContinue", &Handlers::reverse_continue, Handlers::Needs::kStop},
};

void Handlers::dispatch(const Json& request) {
  // Relies on command being a string, which is what request_problem demands of a message.
  const std::string command = request["command"].get<std::string>();
  for (const Route& r : kRoutes) {
    if (command != r.command) continue;
    if (meets(request, r.needs)) (this->*r.handle)(request, arguments_of(request));
    return;
  }
  c.fail(request, "unknown command " + command);
}

}  // namespace

void Session::serve() {
  Handlers h{*this, channel};
  while (run_state != RunState::kEnding) {
    // Nothing is awaited here: the program starts right after the answer to configurationDone, or
    // after a restart in a session already configured. run_program returns with the state idle or
    // ending, so it is not entered twice for one launch.
    if (run_state == RunState::kLaunched && configured) {
      h.run_program();
      continue;
    }
    Json request;
    // A false result means no further request will come, and the session ends.
    if (!channel.wait(request)) break;
    h.dispatch(request);
  }
}

// Changes of the run state go through here, because the channel answers threads by itself from the
// reply stored below; a state set directly would leave that reply out of date.
void Session::set_run_state(RunState to) {
  run_state = to;
  Json threads = Json::array();
  if (in_run() || (to == RunState::kLaunched && configured)) {
    // The thread carries the program's own name when the first procedure record is the main
    // program, id 0.
    std::string name = symbols.present && !symbols.procs.empty() && symbols.procs[0].id == 0
                           ? symbols.procs[0].name
                           : "program";
    threads.push_back({{"id", kThread}, {"name", name}});
  }
  channel.set_standing_answer("threads", {{"threads", threads}});
}

// The hooks are called by the engine in the middle of a run, each with a Handlers of its own. An
// EndRun thrown inside must pass through to run_program.
bool Session::pause_requested() {
  return Handlers{*this, channel}.pause_requested();
}

bool Session::only_break_points_stop() {
  return Handlers{*this, channel}.only_break_points_stop();
}

// Does not return until the editor resumes the program; the result is how to go on.
Command Session::on_stop(StopReason reason) {
  return Handlers{*this, channel}.stopped(reason);
}

void Session::on_log(const std::string& text) {
  Handlers{*this, channel}.log(text);
}

// What a step through the record cannot take back, told as the stop's console output.
void Session::on_travel(const Travel& t) {
  const char* text = t.files_not_rewound
                         ? "Back past a file operation: the files are not rewound.\n"
                     : t.oldest ? "The oldest line recorded: nothing before it.\n"
                                : nullptr;
  if (text != nullptr) channel.event("output", {{"category", "console"}, {"output", text}});
}

void Session::on_error(const char* message) {
  Handlers{*this, channel}.error(message);
}

void Session::on_report_end() {
  Handlers{*this, channel}.report_end();
}

void Session::on_console() {
  // Sends output at most about twenty times a second, so a program that writes much does not flood
  // the editor with events. What is written within 50 ms of the last drain waits for a later
  // write, a log message, a stop or the end of the run.
  if (now_ms() - last_drain_ms >= 50) Handlers{*this, channel}.flush_output();
}

}  // namespace zuvu::dap
