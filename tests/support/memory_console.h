// An in-memory screen of 25 rows of 80 cells with a cursor and a queue of scripted keys: the
// console of the debugger's unit tests and of the debugger's fuzz target.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"

namespace zuvu {

struct MemoryConsole final : Console {
  static constexpr int kRows = 25, kColumns = 80;

  int columns = kColumns, rows = kRows;  // what size() reports (a test may shrink it)
  uint8_t cells[kRows][kColumns];
  int cursor_column = 1, cursor_row = 1;
  std::deque<int> keys;    // read by wait_key in order
  bool typeahead = false;  // what key_waiting reports; discard_typeahead clears it
  int bells = 0, clears = 0, paused_seconds = 0, discards = 0;
  std::string echoed;
  // The message line (row 8, columns 3..78, trailing blanks dropped) at each key read and each
  // pause, so that a test can follow the questions and messages.
  std::vector<std::string> message_at_key, message_at_pause;
  std::string message_line() const;

  struct OutOfKeys : std::runtime_error {
    OutOfKeys() : std::runtime_error("the test script has no key left") {}
  };

  MemoryConsole() { blank(); }
  void blank();
  // The characters of columns 1..last of a row (1-based), as stored.
  std::string row_text(int row, int first = 1, int last = kColumns) const;
  uint8_t at(int column, int row) const { return cells[row - 1][column - 1]; }
  void type(const std::string& text) {
    for (unsigned char c : text) keys.push_back(c);
  }

  void size(int& c, int& r) override { c = columns, r = rows; }
  void move_cursor(int c, int r) override { cursor_column = c, cursor_row = r; }
  void cursor(int& c, int& r) override { c = cursor_column, r = cursor_row; }
  void write_cells(int column, int row, uint8_t c, int n) override;
  void echo(uint8_t c) override;
  void scroll_output_rows() override;
  void clear() override {
    blank();
    cursor_column = cursor_row = 1;
    ++clears;
  }
  void bell() override { ++bells; }
  bool key_waiting() override { return typeahead; }
  bool key_within(int) override { return !keys.empty() && keys.front() != kNoKeyYet; }
  static constexpr int kNoKeyYet = -1;  // in keys: a pause, so a lone Esc stays alone
  int wait_key() override;
  void discard_typeahead() override {
    typeahead = false;
    ++discards;
  }
  void pause(int n) override {
    paused_seconds += n;
    message_at_pause.push_back(message_line());
  }
};

}  // namespace zuvu
