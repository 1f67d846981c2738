// The program's entry: banner, options, load, start-up and the execution loop.
#pragma once

namespace zuvu {

// The process's exit status: 0 when the execution loop runs past the end of the code array,
// otherwise the status the run stopped with.
int zuvu_main(int argc, char** argv);

}  // namespace zuvu
