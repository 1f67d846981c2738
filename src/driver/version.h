// The banner's pieces. The date is the release's, fixed so that every build prints the same.
#pragma once

namespace zuvu {

#define ZUVU_VERSION "1.0"

constexpr const char* kVersion = ZUVU_VERSION;
constexpr const char* kTitle = " Pascal p-code interpreter and debugger, version " ZUVU_VERSION;
constexpr const char* kBuildDate = "22 December 2026";
constexpr const char* kNotice =
    ".\n"
    "Copyright (c) 2026 the Zuvu developers.\n"
    "Free software: you may use, copy, change and share it.\n";

}  // namespace zuvu
