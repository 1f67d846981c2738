/*
 * Keeps the screen in an array and plays back scripted keys; callers count rows and columns from
 * 1, and each key read first records the message line shown at that moment.
 */
#include "memory_console.h"

#include <cstring>

namespace zuvu {

void MemoryConsole::blank() {
  std::memset(cells, ' ', sizeof cells);
}

std::string MemoryConsole::row_text(int row, int first, int last) const {
  std::string text;
  for (int c = first; c <= last; ++c) text += static_cast<char>(at(c, row));
  return text;
}

void MemoryConsole::write_cells(int column, int row, uint8_t c, int n) {
  if (row < 1 || row > kRows) return;
  for (int i = 0; i < n && column + i <= kColumns; ++i) cells[row - 1][column + i - 1] = c;
}

void MemoryConsole::echo(uint8_t c) {
  echoed += static_cast<char>(c);
  write_cells(cursor_column, cursor_row, c, 1);
  ++cursor_column;
}

void MemoryConsole::scroll_output_rows() {
  std::memmove(cells[0], cells[1], 3 * kColumns);
  std::memset(cells[3], ' ', kColumns);
}

std::string MemoryConsole::message_line() const {
  std::string text = row_text(8, 3, 78);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int MemoryConsole::wait_key() {
  message_at_key.push_back(message_line());
  if (keys.empty()) throw OutOfKeys();
  while (!keys.empty() && keys.front() == kNoKeyYet) keys.pop_front();
  // Dropping pauses can empty the queue, so it is tested again before front().
  if (keys.empty()) throw OutOfKeys();
  int c = keys.front();
  keys.pop_front();
  return c;
}

}  // namespace zuvu
