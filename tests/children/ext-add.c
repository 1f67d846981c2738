/* Test child: block = address field of an integer variable, then an integer k. Adds k to the
 * variable in place and returns its new value. */
#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  unsigned char* variable;
  int sum;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  variable = zuvu_field(&mem, mem.block);
  if (variable == NULL) return 3;
  sum = zuvu_get_integer(variable) + zuvu_get_integer(mem.block + 4);
  zuvu_put_integer(variable, sum);
  zuvu_put_integer(mem.block, sum);
  return 0;
}
