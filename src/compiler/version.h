#pragma once

namespace zuvu::pc {
// The release's version, which the build defines (see driver/version.h).
constexpr const char* kCompilerVersion = ZUVU_VERSION_TEXT;
}  // namespace zuvu::pc
