// The console layer: the debugger's 25-row screen and its operations, over a Console.
#pragma once

#include <cstdint>

namespace zuvu {

// Positions the console layer keeps for the whole run (1-based).
struct ScreenState {
  int last_column = 79;
  int output_column = 1, output_row = 1;  // where the program's console output goes on
  int write_column = 1, write_row = 1;    // where put_chars writes next
  void reset() { *this = ScreenState{}; }
};

ScreenState& screen_state();

void detect_screen();
void read_cursor(int& column, int& row);
void set_cursor(int column, int row);
void put_chars(int c, int n);
void put_text(const char* text);
void scroll_output_area();
void clear_screen();
void pause_seconds(int n);
void discard_typeahead();
bool key_waiting();
int read_key();
int read_key_echo();
void wait_any_key();
void clear_message_line(int row, int count);
void ring_bell();

// Around a shell command or a child program: the terminal in its normal modes with the whole
// screen as scroll region, and back to the debugger's modes afterwards.
void hand_terminal_to_child();
void take_terminal_back();

// Puts the terminal back in the modes it had before the debugger; harmless when repeated.
void restore_terminal();

}  // namespace zuvu
