/* Test child: prints its argument count, its name and the 80 bytes of the argument block in
 * hexadecimal; writes nothing into the block. */
#include <stdio.h>

#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  int i;
  printf("argc %d name %s\n", argc, argv[0]);
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) {
    printf("cannot attach\n");
    return 2;
  }
  for (i = 0; i < ZUVU_BLOCK_BYTES; ++i) printf("%02x%c", mem.block[i], i % 16 == 15 ? '\n' : ' ');
  return 0;
}
