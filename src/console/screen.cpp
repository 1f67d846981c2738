// Placeholder console layer: does nothing until the terminal layer lands.
#include "console/screen.h"

namespace zuvu {

ScreenState& screen_state() {
  static ScreenState instance;
  return instance;
}

void detect_screen() {}
void read_cursor(int& column, int& row) {
  column = screen_state().output_column;
  row = screen_state().output_row;
}
void set_cursor(int column, int row) {
  if (row < 5) {
    screen_state().output_column = column;
    screen_state().output_row = row;
  } else {
    screen_state().write_column = column;
    screen_state().write_row = row;
  }
}
void put_chars(int, int) {}
void put_text(const char*) {}
void scroll_output_area() {}
void clear_screen() {}
void pause_seconds(int) {}
void discard_typeahead() {}
bool key_waiting() { return false; }
int read_key() { return 'x'; }
int read_key_echo() { return 'x'; }
void wait_any_key() {}
void clear_message_line(int, int) {}
void ring_bell() {}
void hand_terminal_to_child() {}
void take_terminal_back() {}
void restore_terminal() {}

}  // namespace zuvu
