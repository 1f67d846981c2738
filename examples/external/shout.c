/* shout: an external function for Zuvu programs, declared in Pascal as
 *
 *   function shout(var s: packed array [1..18] of char; length: integer): integer; external;
 *
 * Upper-cases the first `length` characters of s in place and returns how many it changed.
 * Zuvu starts it as "shout SSSS:OOOO" and reads the result from the start of the block. */
#include <ctype.h>

#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  unsigned char* s;
  int length, i, changed = 0;
  if (argc < 2 || zuvu_attach(argv[1], &mem) != 0) return 1;
  s = zuvu_field(&mem, mem.block);          /* argument 1: the string's address, 4 bytes */
  length = zuvu_get_integer(mem.block + 4); /* argument 2: an integer, 2 bytes */
  if (s == NULL) return 1;
  for (i = 0; i < length; ++i) {
    if (islower(s[i])) {
      s[i] = (unsigned char)toupper(s[i]); /* the Pascal variable changes in place */
      ++changed;
    }
  }
  zuvu_put_integer(mem.block, changed); /* the result goes over the start of the block */
  return 0;
}
