/* Test child: writes the result that its first argument (an integer) names:
 * 1 an address field designating store address (100, 4), 2 the real 6.25, 4 true, 5 'Z',
 * 6 the integer -1234; anything else writes nothing. */
#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  switch (zuvu_get_integer(mem.block)) {
    case 1: zuvu_put_field(&mem, mem.block, zuvu_at(&mem, 100 * 8 + 4)); break;
    case 2: zuvu_put_real(mem.block, 6.25); break;
    case 4: mem.block[0] = 1; break;
    case 5: mem.block[0] = 'Z'; break;
    case 6: zuvu_put_integer(mem.block, -1234); break;
    default: break;
  }
  return 0;
}
