/*
 * Turns the raw store of a stopped program into the JSON that the editor's panes display.
 * Expansion goes one level at a time: a scope or structured value is registered as a Container,
 * its number goes out as variablesReference, and when the editor sends that number back,
 * variables() lists the children and registers those that can be opened in turn. The children
 * noted during a listing are what set_variable later looks up by name to find an address and a
 * type. Numbers are positions in the container list, so entries are only appended until
 * Inspection::clear() drops them all.
 */
#include "dap/inspect.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/set_value.h"
#include "symbols/expressions.h"

namespace zuvu::dap {

namespace {

constexpr int kMaxChildren = 10000;  // elements listed of one array
constexpr int kStackCells = 16;      // cells from the top shown without symbols

// Null both when there are no symbols and when the type is not found, so callers must test the
// result before using it.
const SymType* type_of(const Inspection& in, int type) {
  return in.symbols == nullptr ? nullptr : find_type(*in.symbols, type);
}

// The ordinal stored at the address for an ordinal type (words for integers and enumerations,
// bytes for chars and booleans).
long ordinal_at(const Inspection& in, int type, uint16_t address) {
  // A subrange is stored like its base type, so the chain of bases is followed first: a subrange
  // of char reads one byte, not a word. The bound of 8 ends the walk if the records form a loop.
  const SymType* t = type_of(in, type);
  for (int depth = 0; t != nullptr && t->kind == TypeKind::kSubrange && depth < 8; ++depth)
    t = type_of(in, t->base);
  if (t != nullptr && (t->kind == TypeKind::kChar || t->kind == TypeKind::kBoolean))
    return load8(*in.machine, address);
  return load16(*in.machine, address);
}

// Gives the text used between the brackets of an array index. A char 65 becomes 'A', while 10 and
// the quote character 39 become #10 and #39; an enumeration value outside its list of names falls
// through to the plain number.
std::string ordinal_text(const Inspection& in, int type, long value) {
  const SymType* t = type_of(in, type);
  for (int depth = 0; t != nullptr && t->kind == TypeKind::kSubrange && depth < 8; ++depth)
    t = type_of(in, t->base);
  if (t != nullptr) {
    if (t->kind == TypeKind::kEnum && value >= 0 && value < static_cast<long>(t->names.size()))
      return t->names[static_cast<size_t>(value)];
    if (t->kind == TypeKind::kChar) {
      if (value >= 32 && value < 127 && value != '\'')
        return std::string("'") + static_cast<char>(value) + "'";
      return "#" + std::to_string(value);
    }
    if (t->kind == TypeKind::kBoolean) return value ? "true" : "false";
  }
  return std::to_string(value);
}

// A pointer takes two words, a cell number and, two bytes on, a byte offset within the 8-byte
// cell: cell 3 and offset 2 give address 26. Both zero is nil; then the result is false and target
// is left unset.
bool pointer_target(const Inspection& in, uint16_t address, uint16_t& target) {
  int16_t cell = load16(*in.machine, address);
  int16_t offset = load16(*in.machine, static_cast<uint16_t>(address + 2));
  if (cell == 0 && offset == 0) return false;
  target = static_cast<uint16_t>(cell * 8 + offset);
  return true;
}

// Decides whether variable() registers a container. An array with no elements, a record without
// fields, a nil pointer and a value of unknown type count as leaves, so the editor offers nothing
// to open.
bool has_children(const Inspection& in, int type, uint16_t address) {
  const SymType* t = type_of(in, type);
  if (t == nullptr) return false;
  uint16_t target;
  switch (t->kind) {
    case TypeKind::kArray: return t->hi >= t->lo;
    case TypeKind::kRecord: return !t->fields.empty();
    case TypeKind::kPointer:
      return pointer_target(in, address, target) && type_of(in, t->target) != nullptr;
    default: return false;
  }
}

// Whether the fields of a variant arm are shown: the arm's labels hold its tag field's value
// (every arm of a part without a tag), and so does every arm around it.
bool arm_shown(const Inspection& in, const SymType& record, uint16_t address, int id,
               int depth = 0) {
  // Id 0 is no arm at all: a field of the fixed part is shown, and the climb through the parents
  // ends here.
  if (id == 0) return true;
  // Ends the climb if the parents form a loop.
  if (depth > 16) return false;
  for (const SymVariant& v : record.variants) {
    if (v.id != id) continue;
    if (!arm_shown(in, record, address, v.parent, depth + 1)) return false;
    if (v.tag.empty()) return true;
    for (const SymField& f : record.fields) {
      if (!same_name(f.name, v.tag)) continue;
      // The tag is read from the store at each listing, so the fields shown follow the tag's
      // present value.
      long tag = ordinal_at(in, f.type, static_cast<uint16_t>(address + f.offset));
      for (long label : v.labels) {
        if (label == tag) return true;
      }
      return false;
    }
    // The arm names a tag that is not among the record's fields, so nothing can rule the arm out
    // and it is shown.
    return true;
  }
  return true;
}

// A value as Pascal text; a file variable also says what it is bound to.
std::string value_text(const Inspection& in, int type, uint16_t address) {
  // Needs in.symbols to be set, unlike type_of, which accepts null.
  std::string text = format_value(*in.symbols, *in.machine, type, address);
  const SymType* t = type_of(in, type);
  if (t != nullptr && (t->kind == TypeKind::kText || t->kind == TypeKind::kFile) && in.file_binding)
    text += " " + in.file_binding(address);
  return text;
}

// Builds one entry for the editor. A reference of 0 marks a leaf; otherwise a new container is
// added, so listing the same parent twice gives its children new references. An empty path leaves
// out evaluateName.
Json variable(Inspection& in, const std::string& name, int type, uint16_t address,
              const std::string& path) {
  Json v = {{"name", name},
            {"value", value_text(in, type, address)},
            {"type", type_text(*in.symbols, type)},
            {"variablesReference", 0}};
  if (!path.empty()) v["evaluateName"] = path;
  if (has_children(in, type, address)) {
    Container c;
    c.kind = Container::kValue;
    c.type = type;
    c.address = address;
    c.path = path;
    v["variablesReference"] = in.add(std::move(c));
    const SymType* t = type_of(in, type);
    // t cannot be null here, since has_children found the type. Bounds 1 and 10 give 10 elements.
    if (t->kind == TypeKind::kArray) v["indexedVariables"] = t->hi - t->lo + 1;
  }
  return v;
}

Json text_variable(const std::string& name, const std::string& value) {
  return {{"name", name}, {"value", value}, {"variablesReference", 0}};
}

Json frame_scope_variables(Inspection& in, Container& c) {
  Json list = Json::array();
  const Frame& frame = in.frames[static_cast<size_t>(c.frame)];
  // Globals belong to the main program whatever frame is selected, so they are looked up through a
  // stand-alone frame with procedure 0 and base 0.
  Frame main_frame;
  main_frame.proc = 0;
  main_frame.mp = 0;
  const Frame& f = c.kind == Container::kGlobals ? main_frame : frame;
  for (const SymVariable* v : frame_variables(*in.symbols, f)) {
    // A routine passed as a parameter is shown as text and not noted as a child, so set_variable
    // does not find it.
    if (v->mode == VarMode::kRoutine) {
      list.push_back(text_variable(v->name, "<routine>"));
      continue;
    }
    Location at = variable_location(*in.symbols, *in.machine, f, *v);
    // A variable that cannot be located shows the reason in place of its value, and the rest of
    // the scope is still listed.
    if (!at.ok) {
      list.push_back(text_variable(v->name, at.error));
      continue;
    }
    c.children.push_back({v->name, at.type, at.address, true});
    list.push_back(variable(in, v->name, at.type, at.address, v->name));
  }
  return list;
}

Json value_children(Inspection& in, Container& c) {
  Json list = Json::array();
  const SymType* t = type_of(in, c.type);
  if (t == nullptr) return list;
  if (t->kind == TypeKind::kArray) {
    long count = t->hi - t->lo + 1;
    for (long i = 0; i < count && i < kMaxChildren; ++i) {
      // The index is written in its own type, so an array over chars shows ['A']. With a lower
      // bound of 1 and a stride of 2, i = 3 is element [4], 6 bytes past the start.
      std::string index = ordinal_text(in, t->index, t->lo + i);
      auto address = static_cast<uint16_t>(c.address + i * t->stride);
      std::string name = "[" + index + "]";
      c.children.push_back({name, t->elem, address, true});
      list.push_back(variable(in, name, t->elem, address, c.path + name));
    }
  } else if (t->kind == TypeKind::kRecord) {
    for (const SymField& f : t->fields) {
      // Fields of arms not in force are left out of the children as well, so they cannot be set by
      // name.
      if (!arm_shown(in, *t, c.address, f.variant)) continue;
      auto address = static_cast<uint16_t>(c.address + f.offset);
      c.children.push_back({f.name, f.type, address, true});
      list.push_back(variable(in, f.name, f.type, address, c.path + "." + f.name));
    }
  } else if (t->kind == TypeKind::kPointer) {
    uint16_t target;
    if (pointer_target(in, c.address, target)) {
      // A value with the path p gives its target the path p^, which can be evaluated again.
      // Without a path the target is shown as a bare ^ and gets no evaluateName.
      std::string name = c.path.empty() ? "^" : c.path + "^";
      c.children.push_back({name, t->target, target, true});
      list.push_back(variable(in, name, t->target, target, c.path.empty() ? "" : name));
    }
  }
  return list;
}

Json registers(const Machine& m) {
  Json list = Json::array();
  const std::pair<const char*, int> regs[] = {
      {"pc", m.pc}, {"sp", m.sp}, {"mp", m.mp}, {"np", m.np}, {"ep", m.ep}, {"p", m.p}, {"q", m.q}};
  for (const auto& [name, value] : regs) list.push_back(text_variable(name, std::to_string(value)));
  return list;
}

Json stack_cells(const Machine& m) {
  Json list = Json::array();
  for (int i = 0; i < kStackCells; ++i) {
    // Counts down from the top of the stack: with sp at 2 the cells 2, 1 and 0 are listed and the
    // loop ends. The same bytes are shown as words, as a byte and as a 64-bit hex number, since
    // nothing tells their type.
    int cell = m.sp - i;
    if (cell < 0 || cell >= kStoreCells) break;
    char text[96];
    std::snprintf(text, sizeof text, "W0 %d  W1 %d  B0 %d  (%016llx)", W(m, cell, 0), W(m, cell, 1),
                  B0(m, cell), static_cast<unsigned long long>(load64(m, cell_address(cell))));
    list.push_back(text_variable("cell " + std::to_string(cell), text));
  }
  return list;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

int Inspection::add(Container c) {
  // The size after the append is the reference, so the first container gets 1 and 0 stays free to
  // mean a leaf.
  containers.push_back(std::move(c));
  return static_cast<int>(containers.size());
}

Container* Inspection::find(long reference) {
  if (reference < 1 || reference > static_cast<long>(containers.size())) return nullptr;
  return &containers[static_cast<size_t>(reference - 1)];
}

Json scopes(Inspection& in, int index) {
  Json list = Json::array();
  auto scope = [&](const char* name, Container::Kind kind, bool expensive) {
    Container c;
    c.kind = kind;
    c.frame = index;
    int reference = in.add(std::move(c));
    list.push_back({{"name", name}, {"variablesReference", reference}, {"expensive", expensive}});
  };
  const Frame& f = in.frames[static_cast<size_t>(index)];
  if (in.symbols->present && f.proc >= 0) {
    // In the main program's own frame the locals are the globals, so one scope is enough.
    if (f.proc != 0) scope("Locals", Container::kLocals, false);
    scope("Globals", Container::kGlobals, false);
    // Marked expensive so that the editor does not open it unasked; without symbols the registers
    // are the main thing to see and are not marked.
    scope("Registers", Container::kRegisters, true);
  } else {
    scope("Registers", Container::kRegisters, false);
    scope("Stack", Container::kStack, false);
  }
  return list;
}

Json variables(Inspection& in, Container& c) {
  // Listing again must not double the children. Pointers to earlier Child entries are invalid
  // after this.
  c.children.clear();
  switch (c.kind) {
    case Container::kLocals:
    case Container::kGlobals: return frame_scope_variables(in, c);
    case Container::kRegisters: return registers(*in.machine);
    case Container::kStack: return stack_cells(*in.machine);
    case Container::kValue: return value_children(in, c);
  }
  return Json::array();
}

bool evaluate(Inspection& in, int index, const std::string& expression, Json& body,
              std::string& error) {
  std::string path = trimmed(expression);
  if (!in.symbols->present) {
    error = "this p-code file has no debug symbols: no variables to evaluate";
    return false;
  }
  // The caller must pass an index that is within the frames; it is not checked here.
  ExprResult r = evaluate(*in.symbols, *in.machine, in.frames[static_cast<size_t>(index)], path);
  if (!r.ok) {
    error = r.error;
    return false;
  }
  if (!r.value.place.ok) {  // a computed value: nothing to expand
    body = {{"result", value_text(*in.symbols, *in.machine, r.value)}, {"variablesReference", 0}};
    return true;
  }
  const Location& at = r.value.place;
  // A result with a place in the store goes through variable(), so a record or array in the watch
  // pane can be opened like one in a scope.
  Json v = variable(in, path, at.type, at.address, path);
  body = {
      {"result", v["value"]}, {"type", v["type"]}, {"variablesReference", v["variablesReference"]}};
  if (v.contains("indexedVariables")) body["indexedVariables"] = v["indexedVariables"];
  return true;
}

bool set_variable(Inspection& in, Container& c, const std::string& name, const std::string& value,
                  State& st, Json& body, std::string& error) {
  // An editor may set a variable it shows without listing its container in this stop (a watch,
  // a value kept from the last stop): list the children first.
  if (c.children.empty()) variables(in, c);
  // When two children carry the same name, the one listed last is taken.
  const Container::Child* child = nullptr;
  for (const Container::Child& k : c.children) {
    if (k.name == name) child = &k;
  }
  if (child == nullptr) {
    error = "no variable " + name + " here";
    return false;
  }
  if (type_of(in, child->type) == nullptr) {
    error = "the type of " + name + " is unknown";
    return false;
  }
  if (!set_value(st, *in.symbols, child->address, child->type, value, error)) return false;
  // The value is read back from the store, so the editor shows what was stored rather than the
  // text typed.
  body = {{"value", format_value(*in.symbols, *in.machine, child->type, child->address)},
          {"type", type_text(*in.symbols, child->type)}};
  return true;
}

}  // namespace zuvu::dap
