// A fresh machine, debugger state and 25 x 80 in-memory screen, with a p-code file holding the
// line records of a made-up program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "debugger/debugger.h"
#include "machine/machine.h"
#include "machine/opcodes.h"
#include "memory_console.h"
#include "process/settings.h"
#include "runtime/state.h"

namespace zuvu {

class DebuggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    st.reset();
    screen_state().reset();
    debug_state().reset();
    use_console(&screen);
    debug_state().state = &st;
    st.engine.attach(&terminal_front_end(), nullptr);
  }
  void TearDown() override {
    use_console(nullptr);
    if (st.settings.pcode != nullptr) std::fclose(st.settings.pcode);
    st.settings.reset();
    if (!path_.empty()) unlink(path_.c_str());
  }

  Machine& m() { return st.machine; }

  // Writes a p-code file with one rem line per entry (line number, source text) and puts a
  // source-line mark at code address 3 + 2i for entry i, with a plain instruction between.
  // Returns the code address of each mark.
  std::vector<int> program(const std::vector<std::pair<int, std::string>>& lines,
                           const std::string& line_end = "\n") {
    std::string text = "i made-up program\n";
    std::vector<long> positions;
    for (const auto& [number, source] : lines) {
      text += " rem ";  // the type character is the blank after the letters
      positions.push_back(static_cast<long>(text.size()));
      // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "literal" + temporary.
      text += ' ';
      text += std::to_string(number);
      text += " : ";
      text += source;
      text += line_end;
      text += " ldci 1" + line_end;
    }
    text += "q\n q\n";
    write_file(text);
    std::vector<int> marks;
    int k = 3;
    for (long position : positions) {
      m().code[k] = Instruction{Op::rem, ' ', static_cast<int16_t>(position)};
      m().rem_position[k] = position;
      marks.push_back(k);
      k += 2;
    }
    m().code_size = k;
    return marks;
  }

  void write_file(const std::string& text) {
    char name[] = "/tmp/zuvu-debugger-XXXXXX.pcd";
    int fd = mkstemps(name, 4);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    path_ = name;
    st.settings.pcode = std::fopen(name, "r");
    ASSERT_NE(st.settings.pcode, nullptr);
    debug_state().pcode = st.settings.pcode;
    st.engine.pcode = st.settings.pcode;
  }

  // What a window row (1..16) shows between the frame columns, trailing blanks dropped.
  std::string window_text(int row) const {
    std::string text = screen.row_text(row + 8, 3, 78);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  int marker_row() const {
    int found = 0;
    for (int r = 1; r <= kWindowRows; ++r) {
      if (screen.at(2, r + 8) == kMarker) {
        EXPECT_EQ(found, 0) << "two markers";
        found = r;
      }
    }
    return found;
  }
  // Runs the source-line mark at code address k as the interpreter does.
  void hook(int k) {
    m().pc = static_cast<int16_t>(k + 1);
    if (st.settings.debugging) st.engine.line_mark(m(), m().code[k].q);
  }

  State st;
  MemoryConsole screen;
  std::string path_;
};

inline std::vector<std::pair<int, std::string>> numbered(int first, int count) {
  std::vector<std::pair<int, std::string>> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back({first + i, "line " + std::to_string(first + i) + ";"});
  }
  return lines;
}

}  // namespace zuvu
