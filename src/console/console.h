// The primitives the console layer is built on. The system's implementations are the real
// terminal (terminal.cpp) and the stand-in that shows nothing while no console is attached
// (screen.cpp); the tests and the fuzz targets have an in-memory screen of their own
// (tests/support/memory_console.h). Everything the debugger draws goes through screen.h, which
// is written once over this interface.
#pragma once

#include <cstdint>

namespace zuvu {

// How the terminal's keyboard is set up while the Pascal program itself runs.
enum class ProgramInput {
  kNormal,     // the modes the user had: the program reads lines with echo and editing
  kWatchKeys,  // single keys reach the debugger at once (runs and bypasses), still echoed
};

struct Console {
  virtual ~Console() = default;

  // Columns and rows of the screen.
  virtual void size(int& columns, int& rows) = 0;
  // The hardware cursor (1-based): placed, and read back.
  virtual void move_cursor(int column, int row) = 0;
  virtual void cursor(int& column, int& row) = 0;
  // Direct cell writes: n copies of code page 437 character c from (column, row) on that row;
  // the hardware cursor does not move.
  virtual void write_cells(int column, int row, uint8_t c, int n) = 0;
  // Whether the screen shows UTF-8 text (else code page 437 glyphs are all it shows).
  virtual bool shows_utf8() const { return false; }
  // A direct cell write of one character in UTF-8 that takes `columns` cells (1 or 2).
  virtual void write_utf8(int column, int row, const char* bytes, int length, int columns) {
    (void)bytes, (void)length;
    write_cells(column, row, '?', columns);
  }
  // Writes c at the hardware cursor, which moves on: the echo of a typed key.
  virtual void echo(uint8_t c) = 0;
  // The program output area (rows 1-4 up by one line, the freed row blank), and its height.
  virtual void scroll_output_rows() = 0;
  virtual void set_output_rows(int) {}
  // The whole screen blank, the cursor at (1, 1).
  virtual void clear() = 0;
  virtual void bell() = 0;

  virtual bool key_waiting() = 0;
  // Waits for one key and returns its character, without echo.
  virtual int wait_key() = 0;
  // Whether the keyboard is gone (the terminal hung up): every key read since is a made-up x.
  virtual bool lost() const { return false; }
  // Whether a key arrives within ms milliseconds (the rest of a key's escape sequence).
  virtual bool key_within(int /*ms*/) { return key_waiting(); }
  virtual void discard_typeahead() = 0;
  // Returns after more than n and at most n + 1 seconds.
  virtual void pause(int n) = 0;

  // Sends what has been drawn so far.
  virtual void flush() {}
  // The debugger gives control back to the program.
  virtual void resume_program(ProgramInput) {}
  // Around a read of the program's Input: while it lasts, a terminal has the user's own modes.
  virtual void program_reads(bool) {}
  // Around shell commands and child programs.
  virtual void hand_to_child() {}
  virtual void take_back() {}
  // The terminal as it was before the debugger; harmless when repeated.
  virtual void restore() {}
  // The terminal's own descriptor, for the operating-system prompt; -1 when there is none.
  virtual int terminal_fd() const { return -1; }
  // Work left by signals (suspend, continue, resize), done at a safe point; true when the
  // whole screen must be drawn again.
  virtual bool service() { return false; }
};

// The console the screen operations use; null until one is attached.
Console* active_console();
// Installs a console (tests install an in-memory one); null detaches.
void use_console(Console* console);

}  // namespace zuvu
