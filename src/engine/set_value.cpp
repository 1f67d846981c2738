#include "engine/set_value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "symbols/relied.h"
#include "symbols/values.h"

namespace zuvu {

namespace {

bool parse_long(const std::string& text, long& value) {
  errno = 0;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end != text.c_str() && *end == '\0';
}

std::string trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// The ordinal that `text` names for an ordinal type, or why it names none.
bool parse_ordinal(const Symbols& s, const SymType& t, const std::string& text, long& value,
                   std::string& error) {
  switch (t.kind) {
    case TypeKind::kInteger:
      if (!parse_long(text, value)) {
        error = "not an integer: " + text;
        return false;
      }
      if (value < -32768 || value > 32767) {
        error = "integer out of range -32768..32767: " + text;
        return false;
      }
      return true;
    case TypeKind::kBoolean:
      if (same_name(text, "true"))
        value = 1;
      else if (same_name(text, "false"))
        value = 0;
      else {
        error = "not a boolean (true or false): " + text;
        return false;
      }
      return true;
    case TypeKind::kChar:
      if (text.size() == 3 && text[0] == '\'' && text[2] == '\'')
        value = static_cast<unsigned char>(text[1]);
      else if (text == "''''")
        value = '\'';
      else if (text.size() > 1 && text[0] == '#' && parse_long(text.substr(1), value) &&
               value >= 0 && value <= 255) {
      } else if (text.size() == 1)
        value = static_cast<unsigned char>(text[0]);
      else {
        error = "not a character ('a' or #65): " + text;
        return false;
      }
      return true;
    case TypeKind::kEnum:
      for (size_t i = 0; i < t.names.size(); ++i) {
        if (same_name(t.names[i], text)) {
          value = static_cast<long>(i);
          return true;
        }
      }
      error = "not a constant of " + type_text(s, t.number) + ": " + text;
      return false;
    default:
      error = "only integers, reals, chars, booleans and enumerations can be set";
      return false;
  }
}

// Puts the value's bytes into the store: through the run record when the run records, so that
// going back past the line before takes the set back too; and the value is one the program may
// load then. (Not a write the observers see: a watch would take the debugger's change for the
// next line's.)
void put(State& st, uint16_t address, const void* value, int length) {
  const auto* bytes = static_cast<const uint8_t*>(value);
  if (st.engine.record != nullptr) {
    st.engine.record->write_at_stop(st.machine, address, bytes, length);
  } else {
    std::memcpy(st.machine.mem + address, bytes, static_cast<size_t>(length));  // memory wraps
  }
  if (st.track.check_undefined && st.track.defined != nullptr)
    defined_bits::set(st.track.defined, address, length, true);
}

}  // namespace

bool set_value(State& st, const Symbols& s, uint16_t address, int type, std::string_view value,
               std::string& error) {
  Machine& m = st.machine;
  // The record would put the old bytes back over it going forward.
  if (st.engine.in_past()) {
    error = "the store shown is the recorded past: continue to the present to set a variable";
    return false;
  }
  const SymType* t = find_type(s, type);
  const SymType* base = resolved_type(s, type);
  if (t == nullptr || base == nullptr) {
    error = "the type is unknown";
    return false;
  }
  std::string text = trimmed(value);
  if (base->kind == TypeKind::kReal) {
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(d)) {
      error = "not a real: " + text;
      return false;
    }
    put(st, address, &d, 8);
    return true;
  }
  long ordinal = 0;
  if (!parse_ordinal(s, *base, text, ordinal, error)) return false;
  if (t->kind == TypeKind::kSubrange && (ordinal < t->lo || ordinal > t->hi)) {
    error = "value out of range " + ordinal_text(s, type, t->lo) + ".." +
            ordinal_text(s, type, t->hi) + ": " + text;
    return false;
  }
  // The code was compiled without the checks that would catch a value outside this range.
  long lo = 0, hi = 0;
  if (relied_range(s, m, address, type, lo, hi) && (ordinal < lo || ordinal > hi)) {
    error = "value out of the range the compiled code relies on: " + ordinal_text(s, type, lo) +
            ".." + ordinal_text(s, type, hi);
    return false;
  }
  if (base->kind == TypeKind::kChar || base->kind == TypeKind::kBoolean) {
    const auto byte = static_cast<uint8_t>(ordinal);
    put(st, address, &byte, 1);
  } else {
    const auto word = static_cast<int16_t>(ordinal);
    put(st, address, &word, 2);
  }
  return true;
}

}  // namespace zuvu
