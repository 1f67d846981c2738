// Finding the system's other programs: they are installed in the running executable's folder.
#pragma once

#include <string>

namespace zuvu {

// The path of the program `name` in the folder of the running executable (/proc/self/exe, so
// neither PATH nor the name it was called by decides), or empty when no executable file of
// that name is there. `folder` gets that folder, for the message that names what is missing.
std::string sibling_program(const char* name, std::string* folder = nullptr);

}  // namespace zuvu
