// What every fuzz target sets up once: output to /dev/null, the sandbox, standard input from a
// memory file refilled for each input.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz_host {

void init();
// Standard input holds exactly these bytes from its start, with stdio's state dropped.
void set_standard_input(const uint8_t* data, size_t size);

}  // namespace fuzz_host
