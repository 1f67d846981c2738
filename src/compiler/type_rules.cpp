// The type rules the checks apply: which types are compatible, and which values a variable of
// a type may be assigned (each refusal reported at the value).
#include "compiler/parser_state.h"

namespace zuvu::pc::detail {

// Works on hosts, so a subrange matches its host type and other subranges of it. Records,
// enumerations and arrays other than strings match by identity only. An error type matches
// everything, so one bad declaration does not cause further complaints.
bool Parser::compatible(Type* a, Type* b) {
  if (a == t_error_ || b == t_error_) return true;
  const Type* ha = host(a);
  const Type* hb = host(b);
  if (ha == hb) return true;
  if (ha->kind == hb->kind) {
    switch (ha->kind) {
      case Kind::kInteger:
      case Kind::kReal:
      case Kind::kBoolean:
      case Kind::kChar: return true;
      // Set of 1..5 thus matches set of integer; members outside the target's base are caught in
      // assignable, and only for constants.
      case Kind::kSet: return compatible(ha->base, hb->base);
      default: break;
    }
  }
  if ((ha->kind == Kind::kSet && hb->kind == Kind::kEmptySet) ||
      (hb->kind == Kind::kSet && ha->kind == Kind::kEmptySet)) {
    return true;
  }
  if ((ha->kind == Kind::kPointer && hb->kind == Kind::kNil) ||
      (hb->kind == Kind::kPointer && ha->kind == Kind::kNil)) {
    return true;
  }
  // Strings match by length, not identity: a three-character literal fits a packed array [1..3] of
  // char.
  if (is_string(ha) && is_string(hb)) return string_length(ha) == string_length(hb);
  return false;
}

// Tests the types first, then the value when it is a constant. An error type gives false without a
// message.
bool Parser::assignable(Type* target, Operand& v, Position at) {
  if (target == t_error_ || v.type == t_error_) return false;
  Kind tk = host(target)->kind, vk = host(v.type)->kind;
  if (tk == Kind::kReal && vk == Kind::kInteger) return true;
  // A one-character literal has a string type, which compatible() would refuse for a char.
  if (v.type->kind == Kind::kString && host(target)->kind == Kind::kChar && v.sv.size() == 1) {
    return true;
  }
  if (!compatible(target, v.type)) {
    if (is_string(target) && is_string(v.type)) {
      error(at, "the string has " + std::to_string(string_length(v.type)) +
                    " characters; the variable holds " + std::to_string(string_length(target)));
    } else {
      error(at, "cannot assign " + type_name(v.type) + " to " + type_name(target));
    }
    return false;
  }
  if (tk == Kind::kArray && host(target) != host(v.type) && !is_string(target)) {
    error(at, "the arrays are of different types");
    return false;
  }
  if (v.k == Operand::kConst && v.set_large) {
    refuse_wide_set(v);
    return false;
  }
  if (v.k == Operand::kConst && host(target)->kind == Kind::kSet &&
      is_ordinal(host(target)->base)) {
    const Type* base = host(target)->base;
    long long lo, hi;
    ordinal_bounds(base, lo, hi);
    // Bit e of the mask stands for member e. With base 1..5 and the constant [0, 3], e = 0 is
    // below lo and is refused; only the first such member is reported.
    for (int e = 0; e < 64; ++e) {
      if ((v.set >> e & 1) && (e < lo || e > hi)) {
        error(at, "the set member " + ordinal_text(base, e) + " is outside the values " +
                      ordinal_text(base, lo) + ".." + ordinal_text(base, hi) +
                      " of the set's base type");
        return false;
      }
    }
  }
  // The bounds come from the target itself, not its host, so 10 is refused for a 1..9 variable.
  if (v.k == Operand::kConst && is_ordinal(target)) {
    long long lo, hi;
    ordinal_bounds(target, lo, hi);
    if (v.iv < lo || v.iv > hi) {
      error(at, "the value " + std::to_string(v.iv) + " is outside the range " +
                    std::to_string(lo) + ".." + std::to_string(hi));
      return false;
    }
  }
  return true;
}

}  // namespace zuvu::pc::detail
