/* Test child: tries to cut the shared machine memory down to nothing (ftruncate), then to grow
 * it, and returns as an integer 1 when either succeeded, 0 when the memory kept its size. */
#include <unistd.h>

#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  int changed = ftruncate(mem.descriptor, 0) == 0 || ftruncate(mem.descriptor, 1 << 20) == 0;
  if (changed) return 1; /* the memory is gone: nothing can be written back */
  zuvu_put_integer(mem.block, 0);
  return 0;
}
