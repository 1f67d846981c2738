// The debug symbols zuvu-pc writes, read back by the symbol reader, describe exactly the
// declarations the compiler built: routines, variables and every type reachable from them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/diagnostics.h"
#include "compiler/lexer.h"
#include "compiler/parser.h"
#include "compiler/source.h"
#include "compiler/writer.h"
#include "symbols/format.h"
#include "symbols/symbols.h"

namespace {

using zuvu::TypeKind;
namespace pc = zuvu::pc;

// The declarations use each type kind that the round trip looks for at its end, and link and cell
// refer to each other to give a cyclic type. The statements matter too: j := 2, the stores to row
// and the loop over k produce the three sorts of relied range, so changing an index or a stored
// value can break the range checks.
const char* kProgram = R"(program kinds(input, output);
type colour = (red, green, blue);
  small = 1..20;
  name = packed array [1..8] of char;
  shape = record
    id: integer;
    case kind: colour of
      red: (radius: real);
      green, blue: (w, h: small)
  end;
  link = ^cell;
  cell = record v: integer; next: link end;
  cells = file of cell;
var n: integer; x: real; b: boolean; c: char; hue: colour; s: small; who: name;
  grid: array [0..2, colour] of small; sh: shape; p: link; seen: set of 0..63;
  log: text; store: cells; j, k: integer; row: array [0..2] of integer;
function twice(k: integer): integer;
  procedure inner(var t: small; var m: array [l..h: integer; c1..c2: colour] of small);
  begin t := m[l, c2] end;
begin inner(s, grid); twice := 2 * k end;
procedure apply(function f(a: integer): integer; var r: integer);
begin r := f(r) end;
begin
  n := twice(3); apply(twice, n); writeln(n, x:4:1, b, c, ord(hue), s, who, grid[0, red], sh.id,
  p = nil, 3 in seen);
  j := 2; row[0] := 1; row[1] := 2; row[2] := 0;
  for k := 0 to 2 do write(grid[row[k], red]);
  writeln(grid[j, red])
end.
)";

// The compiler and the symbol reader have separate kind enums, so they are matched by name here. A
// compiler kind without a case becomes kUnknown, which makes the comparison in same_type fail
// unless the reader also says kUnknown.
TypeKind kind_of(const pc::Type* t) {
  switch (t->kind) {
    case pc::Kind::kInteger: return TypeKind::kInteger;
    case pc::Kind::kReal: return TypeKind::kReal;
    case pc::Kind::kBoolean: return TypeKind::kBoolean;
    case pc::Kind::kChar: return TypeKind::kChar;
    case pc::Kind::kEnum: return TypeKind::kEnum;
    case pc::Kind::kSubrange: return TypeKind::kSubrange;
    case pc::Kind::kArray: return TypeKind::kArray;
    case pc::Kind::kRecord: return TypeKind::kRecord;
    case pc::Kind::kPointer: return TypeKind::kPointer;
    case pc::Kind::kSet: return TypeKind::kSet;
    case pc::Kind::kText: return TypeKind::kText;
    case pc::Kind::kFile: return TypeKind::kFile;
    case pc::Kind::kString: return TypeKind::kString;
    default: return TypeKind::kUnknown;
  }
}

// Compares a type as the compiler holds it with the one read back, and everything it refers
// to (each type once: records refer to themselves through pointers).
void same_type(const pc::Type* t, const zuvu::Symbols& s, int number, std::set<int>& done,
               const std::string& where) {
  // A failed ASSERT leaves only this call; the caller goes on with its next field or variable.
  // where holds the path walked so far, such as a routine, variable and field name, to place the
  // failure.
  const zuvu::SymType* r = zuvu::find_type(s, number);
  ASSERT_NE(r, nullptr) << where;
  // The number is entered before the parts are visited, which ends the recursion: cell leads to
  // next, then to link, whose target is cell's number again. A type reached a second time is not
  // compared again, even if the compiler's side is a different object.
  if (!done.insert(number).second) return;
  EXPECT_EQ(r->kind, kind_of(t)) << where;
  EXPECT_EQ(r->size, t->size) << where;
  EXPECT_EQ(r->name, t->name) << where;
  switch (t->kind) {
    case pc::Kind::kEnum: EXPECT_EQ(r->names, t->names) << where; break;
    case pc::Kind::kSubrange:
      EXPECT_EQ(r->lo, t->lo) << where;
      EXPECT_EQ(r->hi, t->hi) << where;
      same_type(t->base, s, r->base, done, where + " base");
      break;
    case pc::Kind::kArray:
      EXPECT_EQ(r->lo, t->lo) << where;
      EXPECT_EQ(r->hi, t->hi) << where;
      EXPECT_EQ(r->packed, t->packed) << where;
      // The reader holds a conformant array's dim here and -1 for an ordinary array, so the
      // expected value combines the compiler's flag and number.
      EXPECT_EQ(r->conformant, t->conformant ? t->dim : -1) << where;
      same_type(t->index, s, r->index, done, where + " index");
      same_type(t->base, s, r->elem, done, where + " element");
      break;
    case pc::Kind::kRecord:
      // This has to stop on a mismatch, because the loop indexes the reader's fields by the
      // compiler's count.
      ASSERT_EQ(r->fields.size(), t->fields.size()) << where;
      for (size_t i = 0; i < t->fields.size(); ++i) {
        EXPECT_EQ(r->fields[i].name, t->fields[i].name) << where;
        EXPECT_EQ(r->fields[i].offset, t->fields[i].offset) << where;
        EXPECT_EQ(r->fields[i].variant, t->fields[i].variant) << where;
        same_type(t->fields[i].type, s, r->fields[i].type, done, where + "." + t->fields[i].name);
      }
      // Variants are compared by count alone; which variant a field belongs to is checked in the
      // loop above.
      EXPECT_EQ(r->variants.size(), t->variants.size()) << where;
      break;
    case pc::Kind::kPointer:
    // The compiler keeps the pointed-to type and the file's component type in base, while the
    // reader keeps both in target.
    case pc::Kind::kFile: same_type(t->base, s, r->target, done, where + " target"); break;
    case pc::Kind::kSet: same_type(t->base, s, r->base, done, where + " base"); break;
    default: break;
  }
}

// Runs the compiler's stages by hand instead of calling compile_text, because the test needs the
// Program they build as the expected value. The p-code text then goes through parse_symbols, and
// each routine, variable, type and relied range is compared with its counterpart in program.
TEST(SymbolsRoundTrip, DeclarationsReadBackAsCompiled) {
  pc::Source source;
  source.name = "kinds.pas";
  source.text = kProgram;
  source.index_lines();
  pc::Diagnostics diags(source);
  std::vector<pc::Token> tokens = pc::tokenize(source, diags);
  pc::Program program;
  pc::parse_program(source, tokens, diags, program);
  std::string text = pc::write_pcode(source, "/src/kinds.pas", program, diags);
  // Tokenizing, parsing and writing share diags, so one check after the last of them covers all
  // three.
  ASSERT_EQ(diags.errors(), 0) << diags.format();

  zuvu::Symbols s = zuvu::parse_symbols(text);
  ASSERT_TRUE(s.present);
  EXPECT_EQ(s.format, zuvu::symfmt::kFormat);
  // The checksum is that of the Pascal source, not of the p-code that carries it.
  EXPECT_EQ(s.checksum, zuvu::checksum_text(zuvu::fnv1a64(source.text)));
  EXPECT_EQ(s.path, "kinds.pas");
  EXPECT_EQ(s.absolute, "/src/kinds.pas");
  // Shared by all routines, so a type used in several of them is compared at its first use.
  std::set<int> done;
  // The main program, twice, inner and apply; the routine parameter f is a variable of apply and
  // is not counted.
  ASSERT_EQ(program.routines.size(), 4u);
  for (const pc::Routine* r : program.routines) {
    const zuvu::SymProcedure* p = zuvu::find_proc(s, r->id);
    ASSERT_NE(p, nullptr) << r->name;
    EXPECT_EQ(p->name, r->name);
    EXPECT_EQ(p->level, r->level) << r->name;
    EXPECT_EQ(p->parent, r->parent ? r->parent->id : -1) << r->name;
    EXPECT_EQ(p->kind, r == program.main ? zuvu::ProcKind::kProgram
                       : r->function     ? zuvu::ProcKind::kFunction
                                         : zuvu::ProcKind::kProcedure);
    std::vector<const pc::Var*> vars;
    // Variables are matched by position, so this must follow the written order: a function's
    // result first, then the routine's own list.
    if (r->result_var) vars.push_back(r->result_var);
    vars.insert(vars.end(), r->vars.begin(), r->vars.end());
    ASSERT_EQ(p->variables.size(), vars.size()) << r->name;
    for (size_t i = 0; i < vars.size(); ++i) {
      // A procedure holds indices into the symbols' common variable list, not the variables
      // themselves.
      const zuvu::SymVariable& v = s.variables[static_cast<size_t>(p->variables[i])];
      const pc::Var* w = vars[i];
      EXPECT_EQ(v.name, w->name) << r->name;
      EXPECT_EQ(v.offset, w->offset) << w->name;
      // The order of the tests matters: the result variable and routine parameters are singled out
      // first, whatever their mode field says, and what is neither kRef nor kValue counts as
      // local.
      zuvu::VarMode mode = w == r->result_var            ? zuvu::VarMode::kResult
                           : w->routine_param            ? zuvu::VarMode::kRoutine
                           : w->mode == pc::Mode::kRef   ? zuvu::VarMode::kRef
                           : w->mode == pc::Mode::kValue ? zuvu::VarMode::kValue
                                                         : zuvu::VarMode::kLocal;
      EXPECT_EQ(v.mode, mode) << w->name;
      // A routine parameter is compared by name, offset and mode, but not by type.
      if (w->routine_param) continue;
      same_type(w->type, s, v.type, done, r->name + "." + w->name);
    }
  }
  // The ranges that left-out checks rely on: the whole of j, the elements of row, and k while
  // its loop runs.
  ASSERT_EQ(s.ranges.size(), program.relied.size());
  std::set<std::pair<bool, bool>> parts;  // (elements, scoped)
  for (size_t i = 0; i < s.ranges.size(); ++i) {
    const zuvu::SymRange& got = s.ranges[i];
    const pc::ReliedRange& r = program.relied[i];
    EXPECT_EQ(got.proc, r.var->owner->id) << r.var->name;
    EXPECT_EQ(got.offset, r.var->offset) << r.var->name;
    EXPECT_EQ(got.part, r.elements ? zuvu::RangePart::kElements : zuvu::RangePart::kWhole);
    EXPECT_EQ(got.lo, r.lo) << r.var->name;
    EXPECT_EQ(got.hi, r.hi) << r.var->name;
    EXPECT_EQ(got.from, r.from) << r.var->name;
    EXPECT_EQ(got.to, r.to) << r.var->name;
    // A from of 0 or more marks a range limited to a stretch of code; a negative one holds
    // throughout.
    parts.insert({r.elements, r.from >= 0});
  }
  // Whole and unscoped for j, elements and unscoped for row, whole and scoped for k. The set
  // merges repeats, so further ranges of these sorts do no harm, but a fourth combination would
  // fail.
  EXPECT_EQ(parts.size(), 3u);
  // Every kind of the format was written and read back.
  std::set<TypeKind> kinds;
  for (const zuvu::SymType& t : s.types) {
    // Entries numbered 0 are passed over, so they cannot make a kind count as read back.
    if (t.number) kinds.insert(t.kind);
  }
  // A kind added to the format needs an entry here and a declaration in kProgram; kString is
  // mapped by kind_of but not asked for.
  for (TypeKind k : {TypeKind::kInteger, TypeKind::kReal, TypeKind::kBoolean, TypeKind::kChar,
                     TypeKind::kEnum, TypeKind::kSubrange, TypeKind::kArray, TypeKind::kRecord,
                     TypeKind::kPointer, TypeKind::kSet, TypeKind::kText, TypeKind::kFile}) {
    EXPECT_TRUE(kinds.count(k)) << zuvu::symfmt::kind_name(k);
  }
}

TEST(SymbolsFormat, NamesAndTextFieldsRoundTrip) {
  // Counts through the enum's values, so it relies on the kinds running from 0 without gaps up to
  // kUnknown. A kind added before kUnknown is then covered without a change here.
  for (int k = 0; k < static_cast<int>(TypeKind::kUnknown); ++k) {
    TypeKind back = TypeKind::kUnknown;
    ASSERT_TRUE(zuvu::symfmt::kind_of(zuvu::symfmt::kind_name(static_cast<TypeKind>(k)), back));
    EXPECT_EQ(back, static_cast<TypeKind>(k));
  }
  TypeKind later;
  // An unfamiliar name must be reported by the return value; later is never read.
  EXPECT_FALSE(zuvu::symfmt::kind_of("tuple", later));
  for (zuvu::RangePart p : {zuvu::RangePart::kWhole, zuvu::RangePart::kElements}) {
    zuvu::RangePart back = zuvu::RangePart::kWhole;
    ASSERT_TRUE(zuvu::symfmt::range_part_of(zuvu::symfmt::range_part_name(p), back));
    EXPECT_EQ(back, p);
  }
  for (const std::string text : {"", "a[i]", "p^.next", "x 100%", "tab\there"}) {
    std::string field = zuvu::symfmt::encode_text(text);
    // Records separate their fields with spaces, so an encoded text must contain none, or the
    // reader would split it. The samples include the empty text, a space together with a percent
    // sign, and a tab.
    EXPECT_EQ(field.find(' '), std::string::npos) << text;
    EXPECT_EQ(zuvu::symfmt::decode_text(field), text);
  }
}

}  // namespace
