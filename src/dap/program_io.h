// The program's standard streams while the adapter runs it in-process. The protocol moves to
// descriptors of its own; descriptors 0, 1 and 2 become the program's Input (a file or empty)
// and two memory files that collect what it writes, drained into output events. So nothing the
// program or a child program reads or writes ever touches the protocol's stream.
#pragma once

#include <string>

namespace zuvu::dap {

struct ProgramStreams {
  int output_fd = -1;  // behind descriptor 1
  int errors_fd = -1;  // behind descriptor 2
};

// Moves the protocol off descriptors 0 and 1 (returned in in_fd, out_fd, close-on-exec) and
// puts the memory files in their place. False when the descriptors cannot be arranged.
bool take_standard_streams(ProgramStreams& s, int& in_fd, int& out_fd);

// Points Input at the file (empty name: an empty input) from its start; false, with the
// reason, when it cannot be opened.
bool set_program_input(const std::string& path, std::string& error);

// What the program wrote to standard output (after flushing stdout) or to standard error
// since the last call; the memory file starts empty again.
std::string take_output(ProgramStreams& s);
std::string take_errors(ProgramStreams& s);

}  // namespace zuvu::dap
