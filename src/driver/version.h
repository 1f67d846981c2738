// The banner's pieces. The date is the release's, fixed so that every build prints the same.
#pragma once

namespace zuvu {

// The version is the build's (the project version in CMakeLists.txt), so that the banner, every
// --version, zuvu-pc's symbol header, the manual pages and the package cannot disagree.
#ifndef ZUVU_VERSION_TEXT
#error "ZUVU_VERSION_TEXT comes from the build: see CMakeLists.txt"
#endif
#define ZUVU_VERSION ZUVU_VERSION_TEXT

constexpr const char* kVersion = ZUVU_VERSION;
constexpr const char* kTitle = " Pascal p-code interpreter and debugger, version " ZUVU_VERSION;
constexpr const char* kBuildDate = "22 December 2026";
constexpr const char* kNotice =
    ".\n"
    "Copyright (c) 2026 the Zuvu developers.\n"
    "Free software: you may use, copy, change and share it.\n";

}  // namespace zuvu
