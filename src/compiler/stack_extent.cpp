/*
 * Finds the greatest evaluation stack depth of a stretch of code in one forward walk over its
 * entries. For each instruction stack_extent asks stack_change for its effect on sp, adds that to
 * the running depth and notes at a jump the depth its label may start with. Calls and standard
 * procedures have no fixed change in the opcode table, so stack_change works theirs out from the
 * operands.
 */
#include "compiler/stack_extent.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "compiler/opcode_names.h"
#include "machine/opcodes.h"
#include "machine/stdprocs.h"

namespace zuvu::pc {

int stack_change(const Entry& e, int* taken) {
  const OpcodeInfo& row = opcode_info(instruction_number(e.name));
  int change = row.stack;
  switch (row.stack) {
    case kStackCall:
    case kStackExternal: {
      int p = std::atoi(e.operands.c_str());
      bool external = e.operands.find('\'') != std::string::npos;
      if (external) {
        change = -p + (e.name.size() == 4 && e.name[3] != 'p' ? 1 : 0);
      } else {
        // With p = 2, a call that leaves a value changes sp by -(2 + 5) + 1 = -6.
        change = -(p + 5) + (e.value_call ? 1 : 0);
      }
      break;
    }
    case kStackStandard: {
      size_t at = e.operands.find_first_not_of(' ');
      const std::string name = at == std::string::npos ? "" : e.operands.substr(at);
      int n = name.size() == 3 ? standard_procedure_number(name[0], name[2]) : -1;
      change = n < 0 ? 0 : standard_procedure_info(n).sp_change;
      break;
    }
    default: break;
  }
  // A deciding instruction leaves sp as it was when it goes to its label; its change counts only
  // on falling through.
  if (taken) *taken = row.flow == Flow::kDecides ? 0 : change;
  return change;
}

int stack_extent(const std::vector<Entry>& entries, size_t from) {
  std::map<int, int> at_label;  // the depth a jump brings to a label
  int depth = 0, most = 0;
  bool reached = true;  // the entry is reached from the one before
  for (size_t i = from; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.kind == Entry::kLabel) {
      auto it = at_label.find(e.label);
      if (!reached) {
        depth = it == at_label.end() ? 0 : it->second;
        reached = true;
      } else if (it != at_label.end()) {
        // Two ways meet here: 2 cells falling in and 3 by a jump count as 3.
        depth = std::max(depth, it->second);
      }
      at_label[e.label] = depth;
      continue;
    }
    if (e.kind != Entry::kOp) continue;
    if (!reached) {
      // Code after a jump that no label marks: unreachable, but measured from an empty stack.
      depth = 0;
      reached = true;
    }
    int taken = 0;
    int change = stack_change(e, &taken);
    Flow flow = opcode_info(instruction_number(e.name)).flow;
    if (flow == Flow::kDecides && e.label < 0) flow = Flow::kFalls;
    if (e.label >= 0 && flow != Flow::kFalls && flow != Flow::kEnds) {
      int& there = at_label.try_emplace(e.label, depth + taken).first->second;
      there = std::max(there, depth + taken);
    }
    depth += change;
    most = std::max(most, depth);
    if (flow == Flow::kJumps || flow == Flow::kEnds) reached = false;
  }
  return most;
}

}  // namespace zuvu::pc
