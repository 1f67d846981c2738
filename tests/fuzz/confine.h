// The fuzz targets' sandbox for what a fuzzed program does to the system (see confine.cpp).
#pragma once

#include <string>

namespace confine {

// Creates the scratch folder (once); it is removed when the process exits.
void init();
// Empties the scratch folder and confines the process until end_input.
void begin_input();
void end_input();
// The scratch folder's absolute path.
const std::string& folder();

}  // namespace confine
