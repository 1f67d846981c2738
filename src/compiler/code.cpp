/*
 * Keeps the generated code as one ordered list in which instructions, labels, label values, info
 * text and statement marks are all entries, so list order is code order. Reachability is tracked
 * as entries arrive: a jump or end closes the path, place() or reached() opens it again, and op()
 * drops what falls between. note_check fills in the last entry, so it must directly follow the
 * op() it describes.
 */
#include "compiler/code.h"

#include <cstdio>

#include "compiler/opcode_names.h"
#include "machine/opcodes.h"

namespace zuvu::pc {

void Code::op(const std::string& name, const std::string& operands, int label) {
  // After a jump or an end, nothing runs until a label: such code is not written. A source-line
  // record is, so that its line keeps a place in the code.
  dropped_ = !reached_ && name != "rem";
  if (dropped_) return;
  Flow flow = opcode_info(instruction_number(name)).flow;
  if (flow == Flow::kJumps || flow == Flow::kEnds) reached_ = false;
  Entry e;
  e.kind = Entry::kOp;
  e.name = name;
  e.operands = operands;
  e.label = label;
  entries_.push_back(std::move(e));
  ++count_;
}

void Code::op_address_of(const std::string& name, const std::string& operands, int address_of) {
  op(name, operands);
  if (!dropped_) entries_.back().address_of = address_of;
}

void Code::call(int cells, int label, bool function) {
  op("cup", " " + std::to_string(cells), label);
  if (!dropped_) entries_.back().value_call = function;
}

int Code::new_label() {
  return next_label_++;
}

void Code::place(int label) {
  reached_ = true;
  Entry e;
  e.kind = Entry::kLabel;
  e.label = label;
  entries_.push_back(e);
}

void Code::define(int label, int value) {
  Entry e;
  e.kind = Entry::kLabelValue;
  e.label = label;
  e.value = value;
  entries_.push_back(e);
}

void Code::info(const std::string& text) {
  Entry e;
  e.kind = Entry::kInfo;
  e.operands = text;
  entries_.push_back(std::move(e));
}

void Code::statement(int line, int column) {
  Entry e;
  e.kind = Entry::kStatement;
  e.line = line;
  e.column = column;
  entries_.push_back(std::move(e));
}

void Code::note_check(int line, int column, CheckNote note) {
  // Without this test, the note of a check dropped as unreachable would land on whatever entry
  // came before it.
  if (dropped_) return;
  Entry& e = entries_.back();
  e.line = line;
  e.column = column;
  e.check = std::make_shared<const CheckNote>(std::move(note));
}

int Code::instructions() const {
  return count_;
}

int Code::address_of_next() const {
  // Labels, info and statement entries take no code address, so count_ leaves them out.
  return 3 + count_;
}

std::string Code::unknown_name() const {
  for (const Entry& e : entries_) {
    if (e.kind == Entry::kOp && !known_instruction(e.name)) return e.name;
  }
  return {};
}

std::string format_real(double d) {
  char buf[64];
  // 17 significant digits let a double read back as the same value.
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

}  // namespace zuvu::pc
