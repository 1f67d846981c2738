// The console on a real terminal: ANSI/VT escape sequences on the controlling terminal.
//
// Every sequence this file sends (ESC = \033, CSI = ESC [):
//   CSI row ; col H   cursor to (row, col)
//   ESC 7, ESC 8      save and restore the cursor, around direct cell writes and region changes
//   CSI 1 ; n r       scroll region rows 1-n (the program output area, n = 4 on 25 rows) while
//                     the debugger is on
//   CSI r             scroll region back to the whole screen
//   ESC D             index: on the region's bottom row, scrolls rows 1-4 up one line
//   CSI H CSI 2 J     cursor home, erase the whole screen
//   CSI J             erase from the cursor to the end of the screen (the frame, at the end)
//   CSI 6 n           ask for the cursor position; the terminal answers CSI row ; col R
//   CSI ? 25 h        cursor visible
//   BEL               the bell;  BS  moves an echo back over a typed backspace
//
// The terminal is /dev/tty, opened once; the program's Input and Output stay standard input and
// output, so they may be redirected while the debugger works here. Raw key mode lasts only while
// the debugger reads keys; signals stay on (ISIG), and the signal handlers only put the
// terminal back and re-raise, leaving any redraw to the next safe point.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/glyphs.h"
#include "console/screen.h"
#include "process/signals.h"

namespace zuvu {

namespace {

constexpr char kRegionOff[] = "\0337\033[r\0338\033[?25h";

// What the signal handlers need, set before they are installed.
struct SignalShared {
  int fd = -1;
  termios original{};
  volatile sig_atomic_t armed = 0;        // the terminal is in the debugger's hands
  volatile sig_atomic_t frame_shown = 0;  // the frame is on the screen (erase it at the end)
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t resized = 0;
  // Below the output area to the end of the screen, region off; rebuilt when the area changes.
  char erase_frame[48] = {};
  volatile sig_atomic_t erase_frame_length = 0;
};
SignalShared shared;

// The text that erases the frame below an output area of n rows. The handlers must never see it
// half written: the length goes to 0 first and is set last.
void build_erase_frame(int n) {
  shared.erase_frame_length = 0;
  int length = std::snprintf(shared.erase_frame, sizeof shared.erase_frame,
                             "\0337\033[%d;1H\033[J\033[r\0338\033[?25h", n + 1);
  shared.erase_frame_length = length;
}

// The signals whose default is to end the process and that can come from outside (kill,
// ulimit); the faults that the sanitizers watch (SIGSEGV, SIGBUS, SIGFPE, SIGILL) are left
// alone. SIGPIPE, from standard output into a pipe that closes early, is the stop routine's
// (process/signals.h), which first saves the program's files; it restores the terminal
// through put_terminal_back.
constexpr int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGABRT,   SIGALRM,
                                 SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
constexpr int kHandledSignals[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGABRT,
                                   SIGALRM,   SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                   SIGVTALRM, SIGPROF, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction saved_actions[sizeof kHandledSignals / sizeof kHandledSignals[0]];

void write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t done = write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += done;
    size -= static_cast<size_t>(done);
  }
}

// Async-signal-safe: only write and tcsetattr.
void put_terminal_back(bool erase_frame) {
  if (!shared.armed) return;
  if (erase_frame && shared.frame_shown) {
    write_all(shared.fd, shared.erase_frame, static_cast<size_t>(shared.erase_frame_length));
  } else {
    write_all(shared.fd, kRegionOff, sizeof kRegionOff - 1);
  }
  tcsetattr(shared.fd, TCSANOW, &shared.original);
}

void on_fatal_signal(int sig) {
  put_terminal_back(true);
  shared.armed = 0;
  signal(sig, SIG_DFL);
  raise(sig);  // delivered, with the default action, when this handler returns
}

void on_suspend(int) {
  int saved_errno = errno;
  put_terminal_back(true);  // the shell gets a whole screen without the frame
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // the process stops here until it is continued
  struct sigaction again {};
  again.sa_handler = on_suspend;
  again.sa_flags = SA_RESTART;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  shared.resumed = 1;
  errno = saved_errno;
}

void on_continue(int) {
  shared.resumed = 1;
}
void on_resize(int) {
  shared.resized = 1;
}

void install_handlers() {
  for (size_t i = 0; i < sizeof kHandledSignals / sizeof kHandledSignals[0]; ++i) {
    int sig = kHandledSignals[i];
    sigaction(sig, nullptr, &saved_actions[i]);
    bool fatal = false;
    for (int f : kFatalSignals) fatal = fatal || f == sig;
    // A signal the user's shell told us to ignore stays ignored.
    if (saved_actions[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = fatal            ? on_fatal_signal
                        : sig == SIGTSTP ? on_suspend
                        : sig == SIGCONT ? on_continue
                                         : on_resize;
    // SA_RESTART: the program's own reads and writes must not fail because of us.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

void uninstall_handlers() {
  for (size_t i = 0; i < sizeof kHandledSignals / sizeof kHandledSignals[0]; ++i) {
    sigaction(kHandledSignals[i], &saved_actions[i], nullptr);
  }
}

// A stream on the controlling terminal: the /dev/tty descriptor has a device number of its own,
// so compare sessions instead.
bool on_controlling_terminal(int fd) {
  if (!isatty(fd)) return false;
  pid_t session = tcgetsid(fd);
  return session != -1 && session == getsid(0);
}

class TerminalConsole final : public Console {
 public:
  bool open();

  void size(int& columns, int& rows) override {
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      columns = ws.ws_col;
      rows = ws.ws_row;
    } else {
      columns = 80;
      rows = 25;
    }
  }

  void move_cursor(int column, int row) override {
    column_ = column;
    row_ = row;
    move_pending_ = true;
  }

  void cursor(int& column, int& row) override {
    if (asks_cursor_) ask_cursor();
    column = column_;
    row = row_;
  }

  void write_cells(int column, int row, uint8_t c, int n) override {
    if (!cells_open_) {
      out_ += "\0337";
      cells_open_ = true;
      cells_column_ = -1;
    }
    if (column != cells_column_ || row != cells_row_) append_move(column, row);
    for (int i = 0; i < n; ++i) append_glyph(c);
    cells_column_ = column + n;
    cells_row_ = row;
    if (row > output_rows_) shared.frame_shown = 1;
  }

  bool shows_utf8() const override { return utf8_; }
  bool lost() const override { return lost_; }

  void write_utf8(int column, int row, const char* bytes, int length, int columns) override {
    if (!utf8_) {
      Console::write_utf8(column, row, bytes, length, columns);
      return;
    }
    if (!cells_open_) {
      out_ += "\0337";
      cells_open_ = true;
      cells_column_ = -1;
    }
    if (column != cells_column_ || row != cells_row_) append_move(column, row);
    out_.append(bytes, static_cast<size_t>(length));
    cells_column_ = column + columns;
    cells_row_ = row;
    if (row > output_rows_) shared.frame_shown = 1;
  }

  void echo(uint8_t c) override {
    close_cells();
    emit_pending_move();
    if (c == 8 || c == 127) {
      // A typed backspace is stored, not applied; the echo only steps back over the last key.
      if (column_ > 1) {
        out_ += '\b';
        --column_;
      }
      return;
    }
    append_glyph(c);
    ++column_;
  }

  void scroll_output_rows() override {
    close_cells();
    out_ += "\0337\033[" + std::to_string(output_rows_) + ";1H\033D\0338";
  }

  void set_output_rows(int n) override {
    if (n == output_rows_) return;
    output_rows_ = n;
    build_erase_frame(n);
    if (!restored_ && !with_child_) {
      close_cells();
      out_ += region_on();
    }
  }

  void clear() override {
    close_cells();
    out_ += "\033[H\033[2J";
    column_ = row_ = 1;
    move_pending_ = false;
    shared.frame_shown = 0;
  }

  void bell() override {
    out_ += '\a';
    flush();
  }

  bool key_waiting() override {
    flush();
    if (key_seen_) return true;
    // Asked at every line of a run or a bypass: the terminal is polled at most once per tick of
    // the coarse clock (a few milliseconds, read without a system call), which no one can tell
    // from every line, and a run no longer pays a system call per line.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    if (now.tv_sec == last_poll_.tv_sec && now.tv_nsec == last_poll_.tv_nsec) return false;
    last_poll_ = now;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
  }

  bool key_within(int ms) override {
    flush();
    if (key_seen_) return true;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, ms) > 0 && (p.revents & POLLIN) != 0;
  }

  int wait_key() override {
    flush();
    set_mode(kKeys);
    // Suspend, continue and resize wait (blocked) from the test of what they left to do until
    // ppoll opens the mask: a resume that came after the last safe point is acted on before
    // the wait blocks, never left for a later signal with the terminal in the user's modes.
    sigset_t deferred, open;
    sigemptyset(&deferred);
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&deferred, sig);
    for (;;) {
      sigprocmask(SIG_BLOCK, &deferred, &open);
      if (service_pending()) {
        sigprocmask(SIG_SETMASK, &open, nullptr);
        service_console();
        set_mode(kKeys);
        flush();
        continue;
      }
      pollfd p{fd_, POLLIN, 0};
      int ready = ppoll(&p, 1, nullptr, &open);
      int error = errno;
      sigprocmask(SIG_SETMASK, &open, nullptr);
      if (ready < 0) {
        if (error != EINTR) return lost_terminal();
        continue;
      }
      unsigned char c;
      ssize_t got = read(fd_, &c, 1);
      if (got == 1) return c;
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) return lost_terminal();
    }
  }

  void discard_typeahead() override {
    tcflush(fd_, TCIFLUSH);
    key_seen_ = false;
  }

  void pause(int n) override {
    flush();
    // The seconds field of the clock must move on by n + 1: more than n, at most n + 1 seconds.
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    long long wait_ns = (n + 1) * 1000000000LL - now.tv_nsec;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    long long end = deadline.tv_sec * 1000000000LL + deadline.tv_nsec + wait_ns;
    deadline.tv_sec = static_cast<time_t>(end / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(end % 1000000000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
      service_console();
      flush();
    }
  }

  void flush() override {
    close_cells();
    emit_pending_move();
    if (out_.empty()) return;
    // The program's own output comes first on the screen.
    std::fflush(stdout);
    write_all(fd_, out_.data(), out_.size());
    out_.clear();
  }

  void resume_program(ProgramInput input) override {
    if (restored_ || with_child_) return;
    set_mode(input == ProgramInput::kWatchKeys ? kWatch : kOriginal);
  }

  void hand_to_child() override {
    flush();
    if (restored_ || with_child_) return;
    mode_before_child_ = mode_;
    set_mode(kOriginal);
    write_all(fd_, kRegionOff, sizeof kRegionOff - 1);
    with_child_ = true;
  }

  void take_back() override {
    if (restored_ || !with_child_) return;
    with_child_ = false;
    out_ += region_on();
    flush();
    set_mode(mode_before_child_);
  }

  void restore() override {
    if (restored_) return;
    flush();
    restored_ = true;
    put_terminal_back(true);
    shared.armed = 0;
    mode_ = kOriginal;
    uninstall_handlers();
  }

  int terminal_fd() const override { return restored_ ? -1 : fd_; }

  void program_reads(bool reading) override {
    if (restored_ || with_child_ || !input_on_terminal_) return;
    // A run or a bypass watches single keys; the program's own read gets lines as the user
    // edits them (erase, end of file), and the watch goes on after it.
    if (reading && mode_ == kWatch) {
      set_mode(kOriginal);
      watch_after_read_ = true;
    } else if (!reading && watch_after_read_) {
      watch_after_read_ = false;
      set_mode(kWatch);
    }
  }

  bool service() override {
    if (restored_ || with_child_) return false;
    bool redraw = false;
    if (shared.resumed) {
      shared.resumed = 0;
      // The suspend put the terminal back as the user had it; take it again.
      shared.armed = 1;
      tcsetattr(fd_, TCSANOW, &modes_[mode_]);
      out_ += region_on();
      redraw = true;
    }
    if (shared.resized) {
      shared.resized = 0;
      redraw = true;
    }
    return redraw;
  }

 private:
  enum Mode { kOriginal, kWatch, kKeys, kModes };
  static constexpr int kLostTerminal = 'x';  // no terminal left to read: leave as the key x does
  int lost_terminal() {
    lost_ = true;
    return kLostTerminal;
  }
  bool lost_ = false;

  bool service_pending() const {
    return !restored_ && !with_child_ && (shared.resumed || shared.resized);
  }

  void set_mode(Mode mode) {
    if (mode == mode_) return;
    tcsetattr(fd_, TCSANOW, &modes_[mode]);
    mode_ = mode;
  }

  std::string region_on() const { return "\0337\033[1;" + std::to_string(output_rows_) + "r\0338"; }

  void append_move(int column, int row) {
    char text[24];
    int length = std::snprintf(text, sizeof text, "\033[%d;%dH", row, column);
    out_.append(text, static_cast<size_t>(length));
  }

  void emit_pending_move() {
    if (!move_pending_) return;
    append_move(column_, row_);
    move_pending_ = false;
  }

  void close_cells() {
    if (!cells_open_) return;
    out_ += "\0338";
    cells_open_ = false;
  }

  void append_glyph(uint8_t c) { zuvu::append_glyph(out_, c, utf8_); }

  // The cursor-position report, read into a bounded buffer with a time-out; a terminal that
  // does not answer is not asked again and the tracked position stands.
  void ask_cursor() {
    flush();
    Mode before = mode_;
    set_mode(kKeys);
    write_all(fd_, "\033[6n", 4);
    char answer[32];
    int length = 0;
    bool answered = false;
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (length < static_cast<int>(sizeof answer)) {
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      long elapsed_ms =
          (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
      if (elapsed_ms >= kReportTimeoutMs) break;
      pollfd p{fd_, POLLIN, 0};
      int ready = poll(&p, 1, static_cast<int>(kReportTimeoutMs - elapsed_ms));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char c;
      if (read(fd_, &c, 1) != 1) break;
      answer[length++] = c;
      if (c == 'R') {
        answered = true;
        break;
      }
    }
    set_mode(before);
    // Bytes before the answer were keys: the one that interrupts a run must not be lost.
    if (length > 0 && answer[0] != '\033') key_seen_ = true;
    if (!answered) {
      if (length == 0) asks_cursor_ = false;
      return;
    }
    // Keys typed just before the answer come first; the answer is the last ESC [ r ; c R.
    for (int start_at = length - 1; start_at >= 0; --start_at) {
      if (answer[start_at] != '\033') continue;
      int row = 0, column = 0;
      char end = 0;
      std::string text(answer + start_at, static_cast<size_t>(length - start_at));
      if (std::sscanf(text.c_str(), "\033[%d;%d%c", &row, &column, &end) == 3 && end == 'R' &&
          row > 0 && column > 0) {
        row_ = row;
        column_ = column;
        move_pending_ = false;
      }
      return;
    }
  }

  static constexpr long kReportTimeoutMs = 250;

  int fd_ = -1;
  int output_rows_ = kOutputRows;
  termios modes_[kModes]{};
  Mode mode_ = kOriginal;
  Mode mode_before_child_ = kOriginal;
  bool utf8_ = false;
  bool asks_cursor_ = false;
  bool input_on_terminal_ = false;  // the program's Input is this terminal
  bool watch_after_read_ = false;   // a read of Input left the watch mode for its duration
  bool restored_ = false;
  bool with_child_ = false;
  std::string out_;
  int column_ = 1, row_ = 1;  // the hardware cursor, as placed or last reported
  timespec last_poll_{};
  bool move_pending_ = false;
  bool key_seen_ = false;  // a key was read while waiting for a cursor report
  bool cells_open_ = false;
  int cells_column_ = -1, cells_row_ = -1;
};

bool TerminalConsole::open() {
  fd_ = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) return false;
  termios original;
  if (tcgetattr(fd_, &original) != 0) {
    close(fd_);
    fd_ = -1;
    return false;
  }
  modes_[kOriginal] = original;
  // While a run or a bypass goes on, a single key must be seen at once; what the program reads
  // meanwhile is still echoed.
  termios watch = original;
  watch.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  watch.c_cc[VMIN] = 1;
  watch.c_cc[VTIME] = 0;
  modes_[kWatch] = watch;
  // Command keys: one byte each, no echo, Enter as carriage return (13); Ctrl-C still signals.
  termios keys = watch;
  keys.c_lflag &= ~static_cast<tcflag_t>(ECHO | IEXTEN);
  keys.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP);
  modes_[kKeys] = keys;

  utf8_ = locale_is_utf8();
  // Reading the cursor back is needed only when the program's streams can move it.
  input_on_terminal_ = on_controlling_terminal(STDIN_FILENO);
  asks_cursor_ = input_on_terminal_ || on_controlling_terminal(STDOUT_FILENO);
  out_.reserve(16384);

  shared.fd = fd_;
  shared.original = original;
  build_erase_frame(output_rows_);
  shared.armed = 1;
  install_handlers();
  set_signal_terminal_restore([] {
    put_terminal_back(true);
    shared.armed = 0;
  });
  std::atexit([] { restore_terminal(); });
  std::string region = region_on();
  write_all(fd_, region.data(), region.size());
  return true;
}

}  // namespace

bool attach_terminal() {
  if (console_attached()) return true;
  static TerminalConsole terminal;
  if (!terminal.open()) {
    std::fprintf(stderr, "The debugger needs a terminal; \"/d-\" runs the program without it.\n");
    return false;
  }
  use_console(&terminal);
  return true;
}

}  // namespace zuvu
