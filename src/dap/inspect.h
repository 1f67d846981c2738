// What the editor's variables, watch and hover panes show of a stopped program: scopes of a
// frame, the children of a structured value, evaluated variable paths, and scalar assignments.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dap/messages.h"
#include "dap/source_lines.h"
#include "machine/machine.h"
#include "runtime/state.h"
#include "symbols/symbols.h"
#include "symbols/values.h"

namespace zuvu::dap {

// One expandable thing: a scope of a frame or a structured value in the store.
struct Container {
  enum Kind { kLocals, kGlobals, kRegisters, kStack, kValue } kind = kValue;
  int frame = 0;  // index into the stop's frames
  int type = 0;
  uint16_t address = 0;
  std::string path;  // the variable path of a value, for the editor's "add to watch"
  struct Child {
    std::string name;
    int type = 0;
    uint16_t address = 0;
    bool located = false;
  };
  std::vector<Child> children;  // as last listed, for setVariable
};

// Everything the inspection needs of one stop; references are valid until the program resumes.
struct Inspection {
  const Symbols* symbols = nullptr;
  const Machine* machine = nullptr;
  std::function<std::string(uint16_t key)> file_binding;  // what a file variable is bound to
  std::vector<Frame> frames;
  // variablesReference k is containers[k - 1]; a deque, so that listing a container's
  // children (which adds theirs) leaves references to it valid.
  std::deque<Container> containers;

  void clear() {
    frames.clear();
    containers.clear();
  }
  int add(Container c);  // its variablesReference
  Container* find(long reference);
};

// The scopes of frame `index` (Locals, Globals, or a raw Registers and Stack scope without
// symbols).
Json scopes(Inspection& in, int index);
// The children of a container as DAP variables.
Json variables(Inspection& in, Container& c);
// The value of a variable path in frame `index`: result text, type and reference; or an error.
bool evaluate(Inspection& in, int index, const std::string& expression, Json& body,
              std::string& error);
// Sets a scalar child of a container from its Pascal text (engine/set_value.h says what is
// refused).
bool set_variable(Inspection& in, Container& c, const std::string& name, const std::string& value,
                  State& st, Json& body, std::string& error);

}  // namespace zuvu::dap
