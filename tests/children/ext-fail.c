/* Test child: writes the integer result 77, then ends with a failure status (which is not
 * used). */
#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  zuvu_put_integer(mem.block, 77);
  return 3;
}
