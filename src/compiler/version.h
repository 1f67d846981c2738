#pragma once

namespace zuvu::pc {
constexpr const char* kCompilerVersion = "1.0.0";
}  // namespace zuvu::pc
