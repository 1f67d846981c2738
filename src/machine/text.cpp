/*
 * Tries each start in text until the whole pattern fits; only text is lowered, so ".pcd" is found
 * in "A.PCD" but ".PCD" is not.
 */
#include "machine/text.h"

#include <cctype>

namespace zuvu {

bool contains_ci(const char* pattern, const char* text) {
  if (pattern[0] == '\0' || text[0] == '\0') return false;
  for (const char* start = text; *start != '\0'; ++start) {
    const char* t = start;
    const char* p = pattern;
    while (*p != '\0' && *t != '\0' &&
           std::tolower(static_cast<unsigned char>(*t)) == static_cast<unsigned char>(*p)) {
      ++p;
      ++t;
    }
    if (*p == '\0') return true;
  }
  return false;
}

}  // namespace zuvu
