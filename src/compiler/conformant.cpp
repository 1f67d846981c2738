// Conformant array parameters (ISO level 1). Such a parameter takes its address cell and, for
// each dimension, three cells of a descriptor after it: the actual's lower bound, upper bound
// and element size. The first four cells are thus the machine's array descriptor; the bound
// identifiers are names for the bound cells of the schema's first parameter.
#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// [packed] array [lo..hi: T {; lo..hi: T}] of (T | schema); a packed schema has one dimension
// and a type identifier as its element.
Type* Parser::conformant_schema(std::vector<BoundIds>& bounds) {
  bool packed = accept(Tok::kPacked);
  expect(Tok::kArray);
  expect(Tok::kLBrack);
  std::vector<Type*> indexes;
  do {
    BoundIds b{tok(), tok(), t_error_};
    expect(Tok::kIdent, "a bound identifier");
    expect(Tok::kDotDot);
    b.hi = tok();
    expect(Tok::kIdent, "a bound identifier");
    expect(Tok::kColon);
    Position at = tok().at;
    if (is(Tok::kIdent)) b.index = type_ident(tok());
    expect(Tok::kIdent, "the index's type name");
    if (b.index != t_error_ && !is_ordinal(b.index)) {
      error(at, "an array index must be an ordinal type");
      b.index = t_error_;
    }
    indexes.push_back(b.index);
    bounds.push_back(b);
  } while (accept(Tok::kSemi));
  expect(Tok::kRBrack);
  expect(Tok::kOf);
  Position elem_at = tok().at;
  Type* elem = t_error_;
  if (is(Tok::kPacked) || is(Tok::kArray)) {
    if (packed) error(elem_at, "a packed conformant array's components must be named by a type");
    elem = conformant_schema(bounds);
  } else {
    if (is(Tok::kIdent)) elem = type_ident(tok());
    expect(Tok::kIdent, "the components' type name");
  }
  if (packed && indexes.size() > 1) {
    error(elem_at, "a packed conformant array has one index range, not several");
  }
  for (size_t i = indexes.size(); i-- > 0;) {
    Type* a = st_.make(Kind::kArray, 0, elem->align);
    a->conformant = true;
    a->packed = packed;
    a->index = indexes[i];
    a->base = elem;
    a->lo = 0;
    a->hi = -1;
    elem = a;
  }
  int dim = 0;
  for (Type* t = elem; t->conformant; t = t->base) t->dim = dim++;
  return elem;
}

int conformant_cells(const Type* t) {
  int cells = 1;
  for (; t->conformant; t = t->base) cells += 3;
  return cells;
}

// The bound identifiers name the descriptor cells of the schema's first parameter.
void Parser::declare_bounds(Routine* r, const Var* first, const std::vector<BoundIds>& bounds) {
  for (size_t d = 0; d < bounds.size(); ++d) {
    const Token* names[2] = {&bounds[d].lo, &bounds[d].hi};
    for (int k = 0; k < 2; ++k) {
      if (names[k]->kind != Tok::kIdent) continue;
      Symbol* s = declare(*names[k], SymKind::kVar);
      Var* v = new_var(names[k]->text, names[k]->lower, r);
      v->type = bounds[d].index;
      v->at = names[k]->at;
      v->offset = first->offset + 8 + 24 * static_cast<int>(d) + 8 * k;
      v->used = true;
      v->bound = true;
      s->var = v;
      s->type = v->type;
      r->vars.push_back(v);
    }
  }
}

// Why an array of type `actual` cannot be passed for the conformant schema, or empty when it
// can: its index type's values lie within the schema's index type, the packing is the same, and
// the components are of the schema's component type (or conform to the inner schema).
std::string Parser::conformability_fault(const Type* actual, const Type* schema) const {
  if (actual == t_error_ || schema == t_error_ || schema->index == t_error_) return {};
  if (actual->kind == Kind::kString && schema->packed && !schema->base->conformant &&
      host(schema->base)->kind == Kind::kChar && host(schema->index)->kind == Kind::kInteger) {
    // A string constant is a packed array [1..n] of char.
    long long lo, hi;
    ordinal_bounds(schema->index, lo, hi);
    if (lo > 1 || hi < actual->hi) {
      return "the string's bounds 1.." + std::to_string(actual->hi) +
             " are outside the parameter's index type " + std::to_string(lo) + ".." +
             std::to_string(hi);
    }
    return {};
  }
  if (actual->kind != Kind::kArray) return "a conformant array parameter needs an array";
  if (actual->packed != schema->packed) {
    return actual->packed ? "the array is packed; the conformant array parameter is not"
                          : "the array is not packed; the conformant array parameter is";
  }
  if (host(actual->index) != host(schema->index)) {
    return "the array's index type is not of the parameter's index type " +
           type_name(schema->index);
  }
  long long lo, hi, alo, ahi;
  ordinal_bounds(schema->index, lo, hi);
  if (actual->conformant) {
    ordinal_bounds(actual->index, alo, ahi);
  } else {
    alo = actual->lo;
    ahi = actual->hi;
  }
  if (alo < lo || ahi > hi) {
    return "the array's bounds " + ordinal_text(actual->index, alo) + ".." +
           ordinal_text(actual->index, ahi) + " are outside the parameter's index type " +
           ordinal_text(schema->index, lo) + ".." + ordinal_text(schema->index, hi);
  }
  if (schema->base->conformant) return conformability_fault(actual->base, schema->base);
  if (actual->base != schema->base && schema->base != t_error_ && actual->base != t_error_) {
    return "the array's components are not of the parameter's component type " +
           type_name(schema->base);
  }
  return {};
}

// The bytes of the array a conformant parameter of the running routine holds:
// (hi - lo + 1) x element size of its first dimension.
void Parser::push_conformant_bytes(const Var* v) {
  auto cell_value = [&](int byte) { op("lodi", " 0" + num(byte / 2)); };
  cell_value(v->offset + 16);
  cell_value(v->offset + 8);
  op("subi");
  op("inci", num(1));
  cell_value(v->offset + 24);
  op("mpyi");
}

// Conformant schemas in congruent parameter lists: the same packing and index type, and
// components of one type or of equivalent schemas.
bool equivalent_schemas(const Type* a, const Type* b) {
  if (!a->conformant || !b->conformant) return false;
  if (a->packed != b->packed || a->index != b->index) return false;
  return a->base == b->base || equivalent_schemas(a->base, b->base);
}

// After the actual's address: its bounds and element sizes for each of the schema's dimensions,
// constants for a fixed array, or the cells of the conformant parameter it is part of.
void Parser::push_descriptor(const Operand& actual, const Type* schema) {
  const Type* t = actual.type;
  if (t->kind == Kind::kString) {
    ldc_int(1);
    ldc_int(t->hi);
    ldc_int(1);
    return;
  }
  for (; schema->conformant && t && t->kind == Kind::kArray; schema = schema->base, t = t->base) {
    if (t->conformant) {
      const Var* v = actual.root;
      int cell = v->offset + 8 + 24 * t->dim;
      for (int k = 0; k < 3; ++k) op("lodi", num(level_diff(v->level)) + num((cell + 8 * k) / 2));
      continue;
    }
    ldc_int(t->lo);
    ldc_int(t->hi);
    ldc_int(t->size / std::max(1LL, t->hi - t->lo + 1));
  }
}

// The element o[index] of a conformant array: the index checked against the actual's bounds
// (ick), less the lower bound, times the element size (known unless the element is itself a
// conformant array).
void Parser::gen_conformant_index(Operand& o, Expr* step) {
  const Type* a = o.type;
  const Var* v = o.root;
  push_address(o);
  o.k = Operand::kPlace;
  o.place = {false, 0, 0};
  int cell = v->offset + 8 + 24 * a->dim;
  auto cell_value = [&](int byte) { op("lodi", num(level_diff(v->level)) + num(byte / 2)); };
  Operand ix = gen(step->b);
  load(ix);
  if (is_byte(ix.type)) op("ord", "");
  cell_value(cell);
  cell_value(cell + 8);
  csp("ick");
  note_check(step->check_at, "index", a->index, 0, 0, source_text(step->first, step->last));
  cell_value(cell);
  op("subi");
  if (a->base->conformant) {
    cell_value(cell + 16);
    op("mpyi");
    op("ixa", num(1));
  } else {
    const Type* e = a->base;
    op("ixa", num((e->size + e->align - 1) / e->align * e->align));
  }
}

// pack and unpack: the address of a[i], the `count` elements from it checked to lie in the
// conformant array a.
void Parser::push_conformant_element(Operand& a, Operand& i, long long count) {
  const Var* v = a.root;
  int cell = v->offset + 8 + 24 * a.type->dim;
  auto cell_value = [&](int byte) { op("lodi", num(level_diff(v->level)) + num(byte / 2)); };
  push_address(a);
  load(i);
  if (is_byte(i.type)) op("ord");
  cell_value(cell);
  cell_value(cell + 8);
  if (count > 1) op("deci", num(count - 1));
  csp("ick");
  note_check(a.first >= 0 ? toks_[static_cast<size_t>(a.first)].at : Position{}, "index",
             a.type->index, 0, 0, source_text(a.first, a.last));
  cell_value(cell);
  op("subi");
  const Type* e = a.type->base;
  op("ixa", num((e->size + e->align - 1) / e->align * e->align));
}

}  // namespace zuvu::pc::detail
