// The program's source lines as its source-line marks know them: each mark's line record in the
// p-code file holds the line's number and text. From them come the line of any code address,
// where a break point on a line lands, and the source text of a p-code file without its .pas.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace zuvu::dap {

struct SourceLines {
  std::vector<int> line_at;         // per code address: the line of its mark, -1 if no mark
  std::map<int, std::string> text;  // line number -> text of its record
  std::map<int, int> first_mark;    // line number -> lowest code address of a mark for it

  bool empty() const { return text.empty(); }
  // The line of the last mark at or before `address` (and not before `floor`), -1 if none.
  int line_before(int address, int floor = 0) const;
  // The first line at or after `line` that has a mark; -1 when none follows.
  int marked_line_from(int line) const;
  // The lines as one text, each at its own line number (lines without a record empty).
  std::string as_text() const;
  // True when every recorded line reads the same in `file_text`: the file is the source.
  bool matches(std::string_view file_text) const;
};

// Reads the records of every source-line mark of the loaded code from the p-code text.
SourceLines read_source_lines(const Machine& m, std::string_view pcode_text);

}  // namespace zuvu::dap
