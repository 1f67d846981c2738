/* Test child: sends the interpreter the signals of the terminal's interrupt and quit keys, as a
 * user who presses them while the child runs would, then returns the integer 1. */
#define _POSIX_C_SOURCE 200809L /* kill */
#include <signal.h>
#include <unistd.h>

#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  kill(getppid(), SIGINT);
  kill(getppid(), SIGQUIT);
  zuvu_put_integer(mem.block, 1);
  return 0;
}
