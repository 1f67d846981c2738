#pragma once

namespace zuvu {

// True when pattern occurs as one run anywhere in text, each character of text lowered first.
// False when either is empty.
bool contains_ci(const char* pattern, const char* text);

}  // namespace zuvu
