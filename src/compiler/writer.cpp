/*
 * Turns a generated program into the text of its p-code file, with the debugger's symbols on lines
 * that begin with i. write_pcode first measures the code against the machine's limits, then walks
 * the entries twice: once to give each its code address, once to write them. The types are
 * numbered next, because the type, routine, variable and check records refer to each other by
 * those numbers. The start-up code comes last, although it occupies the first addresses.
 */
#include "compiler/writer.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "compiler/version.h"
#include "symbols/format.h"

namespace zuvu::pc {

namespace {

// The machine's limits.
constexpr int kCodeRecords = 2001;  // code addresses 0..2000; the start-up takes 0..2
constexpr int kLabels = 1850;
// Applies separately to the real, set and bounds tables.
constexpr int kTableEntries = 78;
constexpr int kStringCells = 322;  // cells 1681..2002
constexpr int kHeapTop = 1280;     // the stack must stay below the heap's first cell
constexpr int kRemReach = 32767;   // line records must start within this many bytes

// Numbers types from 1 in the order they are first met, so order[i] has number i + 1 and 0 can
// mean no type. The number is kept in the Type itself, which is also how a type already met is
// recognised.
struct TypeTable {
  std::vector<const Type*> order;
  int id(Type* t) {
    if (t == nullptr) return 0;
    if (t->id) return t->id;
    order.push_back(t);
    // Must be set before the components are visited: a pointer P to a record with a field of type
    // P gets 1, the record gets 2, and the field finds P numbered and stops. Otherwise the
    // recursion would not end.
    t->id = static_cast<int>(order.size());
    switch (t->kind) {
      case Kind::kSubrange:
      case Kind::kSet:
      case Kind::kPointer:
      case Kind::kFile: id(t->base); break;
      case Kind::kArray:
        id(t->index);
        id(t->base);
        break;
      case Kind::kRecord:
        for (Field& f : t->fields) id(f.type);
        break;
      default: break;
    }
    return t->id;
  }
};

std::string type_fields(const Type* t);

// A named type carries its name as the last field of its own line (before a record's fields).
std::string type_line(const Type* t) {
  std::string line = type_fields(t);
  if (t->name.empty()) return line;
  size_t end = line.find('\n');
  line.insert(end == std::string::npos ? line.size() : end, " " + t->name);
  return line;
}

// Gives the type's record without a final newline; a record type spans several lines. The types it
// refers to must be numbered already, or their references come out as 0.
std::string type_fields(const Type* t) {
  using symfmt::kind_name;
  std::string s = "i type " + std::to_string(t->id) + " ";
  auto n = [](long long v) { return " " + std::to_string(v); };
  auto ref = [](const Type* x) { return " " + std::to_string(x ? x->id : 0); };
  switch (t->kind) {
    case Kind::kInteger: return s + kind_name(TypeKind::kInteger) + n(t->size);
    case Kind::kReal: return s + kind_name(TypeKind::kReal) + n(t->size);
    case Kind::kBoolean: return s + kind_name(TypeKind::kBoolean) + n(t->size);
    case Kind::kChar: return s + kind_name(TypeKind::kChar) + n(t->size);
    case Kind::kEnum: {
      // The count shows where the constants end, since type_line puts the type's own name right
      // after them.
      s += kind_name(TypeKind::kEnum) + n(t->size) + n(static_cast<long long>(t->names.size()));
      for (const std::string& x : t->names) s += " " + x;
      return s;
    }
    case Kind::kSubrange:
      return s + kind_name(TypeKind::kSubrange) + n(t->size) + ref(t->base) + n(t->lo) + n(t->hi);
    case Kind::kArray: {
      long long count = t->hi - t->lo + 1;
      // The last number is the element size: 20 bytes over bounds 1..10 gives 2. A count of zero
      // or less gives 0 instead of a division by zero.
      return s + kind_name(TypeKind::kArray) + n(t->size) + n(t->packed) + ref(t->index) +
             ref(t->base) + n(t->lo) + n(t->hi) + n(count > 0 ? t->size / count : 0);
    }
    case Kind::kRecord: {
      s += kind_name(TypeKind::kRecord) + n(t->size) + n(t->packed);
      // Each variant and field has its own line that repeats the record's number. The case labels
      // go last, as their number varies.
      for (const Variant& v : t->variants) {
        s += "\ni variant " + std::to_string(t->id) + n(v.id) + n(v.parent) + " " + v.tag;
        for (long long l : v.labels) s += n(l);
      }
      for (const Field& f : t->fields) {
        s += "\ni field " + std::to_string(t->id) + " " + f.name + n(f.offset) + ref(f.type) +
             n(f.variant);
      }
      return s;
    }
    case Kind::kPointer: return s + kind_name(TypeKind::kPointer) + n(t->size) + ref(t->base);
    case Kind::kSet: return s + kind_name(TypeKind::kSet) + n(t->size) + ref(t->base);
    case Kind::kText: return s + kind_name(TypeKind::kText) + n(t->size);
    case Kind::kFile: return s + kind_name(TypeKind::kFile) + n(t->size) + ref(t->base);
    case Kind::kString: return s + kind_name(TypeKind::kString) + n(t->size) + n(t->hi);
    // Kinds without a record of their own, such as nil, pass as a two-byte integer, so that their
    // number still has a line to refer to.
    default: return s + kind_name(TypeKind::kInteger) + " 2";
  }
}

}  // namespace

// Returns an empty text if diags holds errors once the limits are tested. Writes into the id of
// the program's types as a side effect.
std::string write_pcode(const Source& source, const std::string& absolute, Program& prog,
                        Diagnostics& diags) {
  Code& code = prog.code;
  std::string unknown = code.unknown_name();
  if (!unknown.empty()) diags.error({}, "internal error: no instruction named " + unknown);
  // The three start-up instructions count too, so 1998 generated ones are the most that fit.
  int count = code.instructions() + 3;
  if (count > kCodeRecords) {
    diags.error({}, "the program needs " + with_commas(count) +
                        " instructions; the machine holds " + with_commas(kCodeRecords));
  }
  if (code.labels() - 1 >= kLabels) {
    diags.error({}, "the program needs " + with_commas(code.labels()) +
                        " labels; the machine's label table holds " + with_commas(kLabels));
  }
  if (prog.main_frame + prog.main_depth + 10 > kHeapTop) {
    diags.error({}, "the program's variables need " + with_commas(prog.main_frame + 1) +
                        " cells of store; the machine leaves " + with_commas(kHeapTop) +
                        " for the stack and the heap together");
  }
  // Equal operands are counted once, as the limits are on different constants: the same bounds
  // checked in ten places take one entry.
  std::set<std::string> reals, sets, bounds, strings;
  for (const Entry& e : code.entries()) {
    if (e.kind != Entry::kOp) continue;
    if (e.name == "ldcr") reals.insert(e.operands);
    if (e.name == "ldc") sets.insert(e.operands);
    // The instruction's name is not part of the key, so checks of different types with the same
    // bounds share an entry.
    if (e.name.compare(0, 3, "chk") == 0 && e.name != "chka") bounds.insert(e.operands);
    if (e.name == "lca") strings.insert(e.operands);
    // A cup can carry a quoted string after other operands; only the part from the quote on is
    // counted.
    if (e.name.compare(0, 3, "cup") == 0 && e.operands.find('\'') != std::string::npos) {
      strings.insert(e.operands.substr(e.operands.find('\'')));
    }
  }
  auto table = [&](size_t n, const char* what) {
    if (n > kTableEntries) {
      diags.error({}, std::string("the program needs ") + with_commas(static_cast<long long>(n)) +
                          " different " + what + "; the machine's table holds " +
                          std::to_string(kTableEntries));
    }
  };
  table(reals.size(), "real constants");
  table(sets.size(), "set constants");
  table(bounds.size(), "range-check bounds");
  long long cells = 0;
  // Two characters off for the quotes, one added, then rounded up to cells of eight: a text of 9
  // gives 15 / 8 = 1 cell, one of 10 gives 16 / 8 = 2.
  for (const std::string& s : strings) cells += (static_cast<long long>(s.size()) - 2 + 1 + 7) / 8;
  if (cells > kStringCells) {
    diags.error({}, "the program's strings need " + with_commas(cells) +
                        " cells; the machine's string table holds " + std::to_string(kStringCells));
  }
  // Waits until here so that one run reports every limit exceeded, and no partial file is
  // produced.
  if (diags.errors()) return {};

  std::string out;
  out += "i symbols " + std::to_string(symfmt::kFormat) + " zuvu-pc-" +
         std::string(kCompilerVersion) + "\n";
  out += "i source " + checksum_text(fnv1a64(source.text)) + " " + source.name + "\n";
  if (!absolute.empty()) out += "i sourcepath " + absolute + "\n";
  std::map<int, int> addresses;  // label -> code address, for operands that name one
  std::vector<std::pair<int, const Entry*>> statements, checks;  // by code address
  {
    // Addresses 0..2 belong to the start-up code. Only instructions advance pc, so a label gets
    // the address of the instruction after it. This needs a pass of its own because an operand may
    // name a label placed further on.
    int pc = 3;
    for (const Entry& e : code.entries()) {
      if (e.kind == Entry::kLabel) addresses[e.label] = pc;
      if (e.kind == Entry::kStatement) {
        // Statements that made no code start where the next one does; the last one names it.
        if (!statements.empty() && statements.back().first == pc) statements.pop_back();
        statements.emplace_back(pc, &e);
      }
      if (e.kind == Entry::kOp) {
        // Holds a pointer to the entry, so the code must not change before the check records are
        // written.
        if (e.check) checks.emplace_back(pc, &e);
        ++pc;
      }
    }
  }
  bool far = false;
  for (const Entry& e : code.entries()) {
    switch (e.kind) {
      case Entry::kOp:
        // out.size() is where this line will start: a rem at byte 32,762 still passes, one at
        // 32,763 sets the flag. The code is written either way.
        if (e.name == "rem" && out.size() + 5 > static_cast<size_t>(kRemReach)) far = true;
        out += " " + e.name + e.operands;
        // The label must have been placed, since the map yields 0 for one it does not know.
        if (e.address_of >= 0) out += " " + std::to_string(addresses[e.address_of]);
        if (e.label >= 0) out += " l" + std::to_string(e.label);
        out += "\n";
        break;
      case Entry::kLabel: out += "l" + std::to_string(e.label) + "\n"; break;
      // Gives the label a number instead of a code position, so the first pass leaves it out of
      // the addresses.
      case Entry::kLabelValue:
        out += "l" + std::to_string(e.label) + "=" + std::to_string(e.value) + "\n";
        break;
      case Entry::kInfo: out += "i " + e.operands + "\n"; break;
      case Entry::kStatement: break;
    }
  }
  if (far) {
    diags.warning({},
                  "the p-code file is longer than 32,767 bytes before its last source-line "
                  "record; the debugger cannot show the lines beyond");
  }
  // Symbols.
  TypeTable types;
  std::vector<Routine*> routines = prog.routines;
  for (Routine* r : routines) {
    types.id(r->result);
    for (Var* v : r->vars) types.id(v->type);
  }
  // A check may name a type that no variable has. It must be numbered before the type lines go
  // out, or its record would refer to a missing line.
  for (const auto& [pc, e] : checks) types.id(e->check->type);
  for (size_t i = 0; i < types.order.size(); ++i) out += type_line(types.order[i]) + "\n";
  for (const Type* t : types.order) {
    if (t->conformant)
      out += "i conformant " + std::to_string(t->id) + " " + std::to_string(t->dim) + "\n";
  }
  for (Routine* r : routines) {
    const char* kind = symfmt::proc_kind_name(r == prog.main ? ProcKind::kProgram
                                              : r->function  ? ProcKind::kFunction
                                                             : ProcKind::kProcedure);
    // A routine without a parent shows -1; one without a result shows 0, which no type has as its
    // number.
    out += "i proc " + std::to_string(r->id) + " " + r->name + " " + kind + " " +
           std::to_string(r->level) + " " + std::to_string(r->parent ? r->parent->id : -1) + " " +
           std::to_string(r->entry) + " " + std::to_string(r->body) + " " + std::to_string(r->end) +
           " " + std::to_string(r->frame) + " " + std::to_string(r->result ? r->result->id : 0) +
           " " + std::to_string(r->begin_line) + "\n";
    auto var = [&](Var* v, VarMode mode) {
      out += "i var " + std::to_string(r->id) + " " + symfmt::mode_name(mode) + " " + v->name +
             " " + std::to_string(v->offset) + " " + std::to_string(v->type ? v->type->id : 0) +
             "\n";
    };
    if (r->result_var) var(r->result_var, VarMode::kResult);
    for (Var* v : r->vars) {
      // routine_param is tested first because such a parameter has a mode as well, which would
      // otherwise decide.
      var(v, v->routine_param          ? VarMode::kRoutine
             : v->mode == Mode::kRef   ? VarMode::kRef
             : v->mode == Mode::kValue ? VarMode::kValue
                                       : VarMode::kLocal);
    }
  }
  // In rising address order, with at most one statement for an address.
  for (const auto& [pc, e] : statements) {
    out += "i stmt " + std::to_string(pc) + " " + std::to_string(e->line) + " " +
           std::to_string(e->column) + "\n";
  }
  for (const auto& [pc, e] : checks) {
    const CheckNote& c = *e->check;
    // The type is 0 for a note made without one, as for the checks on a dynamic record's tag word.
    out += "i check " + std::to_string(pc) + " " + std::to_string(e->line) + " " +
           std::to_string(e->column) + " " + c.kind + " " +
           std::to_string(c.type ? c.type->id : 0) + " " + std::to_string(c.lo) + " " +
           std::to_string(c.hi) + " " + symfmt::encode_text(c.text) + "\n";
  }
  // The owner is read without a test, so each variable listed here must have one.
  for (const ReliedRange& r : prog.relied) {
    out += "i range " + std::to_string(r.var->owner->id) + " " + std::to_string(r.var->offset) +
           " " + symfmt::range_part_name(r.elements ? RangePart::kElements : RangePart::kWhole) +
           " " + std::to_string(r.lo) + " " + std::to_string(r.hi);
    // The last two numbers are left out when from is negative, so the line has two possible
    // lengths.
    if (r.from >= 0) out += " " + std::to_string(r.from) + " " + std::to_string(r.to);
    out += "\n";
  }
  // The three instructions between the q lines are the start-up code at addresses 0..2, which the
  // instruction count and the first pc above allow for. Adding one here means changing both.
  out += "q\n mst 0\n cup 0 l" + std::to_string(prog.main_label) + "\n hlt\nq\n";
  return out;
}

}  // namespace zuvu::pc
