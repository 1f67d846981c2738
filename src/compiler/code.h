// The instruction list the generator writes into, with labels, and the writer that turns it into
// a p-code file. Instruction names are checked against the machine's opcode table, so nothing
// the loader does not know can be written.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zuvu::pc {

struct Type;

// What a check instruction checks, so that a run-time error it raises can name the cause.
struct CheckNote {
  const char* kind = "value";  // index, value, mod, division or pointer
  Type* type = nullptr;        // the checked value's type, for showing it; null: integer
  long long lo = 0, hi = 0;
  std::string text;  // the variable or expression as written
};

struct Entry {
  // kStatement: no instruction; a statement's code starts at the next one.
  enum Kind { kOp, kLabel, kLabelValue, kInfo, kStatement } kind = kOp;
  std::string name;      // mnemonic with its type letter ("lodi", "csp", "lca")
  std::string operands;  // the text after the name, as the loader reads it
  int label = -1;        // label operand written as " lN" after the operands; or the label defined
  int value = 0;         // kLabelValue: the label's explicit value
  int address_of = -1;   // a label whose code address is written as the last operand
  int line = 0, column = 0;  // a statement's source position, or that of a check's operand
  std::shared_ptr<const CheckNote> check;
  bool value_call = false;  // cup: the routine called is a function and leaves its result
};

class Code {
 public:
  // Appends an instruction; `label`, when given, is written as its last operand. What it does
  // to the evaluation stack comes from the opcode table (stack_extent.h). An instruction no
  // path reaches (after a jump, before the next label) is left out, a source-line record apart.
  void op(const std::string& name, const std::string& operands = "", int label = -1);
  // An instruction whose last operand is the code address of label `address_of`.
  void op_address_of(const std::string& name, const std::string& operands, int address_of);
  // A call of the routine at `label` (cup) with `cells` parameter cells.
  void call(int cells, int label, bool function);
  int new_label();
  void place(int label);  // defines the label at the next instruction
  // The next instruction is reached though no label marks it: an entry of a jump table.
  void reached() { reached_ = true; }
  void define(int label, int value);  // "lN=value"
  void info(const std::string& text);
  void statement(int line, int column);
  // Says what the instruction just appended checks, and where in the source.
  void note_check(int line, int column, CheckNote note);
  int instructions() const;  // code records the entries assemble to
  int labels() const { return next_label_; }
  size_t mark() const { return entries_.size(); }
  int address_of_next() const;  // code address the next instruction gets (program from 3)
  const std::vector<Entry>& entries() const { return entries_; }
  // First instruction name that the opcode table does not know, or empty.
  std::string unknown_name() const;

 private:
  std::vector<Entry> entries_;
  int next_label_ = 1;
  int count_ = 0;
  bool reached_ = true;   // whether the next instruction can run
  bool dropped_ = false;  // the last instruction was not written (unreachable)
};

std::string format_real(double d);

}  // namespace zuvu::pc
