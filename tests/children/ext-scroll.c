/* Test child: writes 30 numbered lines to the terminal, scrolling whatever the screen showed
 * out of sight, and returns as an integer how many descriptors it inherited beyond the standard
 * three and the machine memory. */
#define _POSIX_C_SOURCE 200809L /* dirfd */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>

#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  DIR* dir;
  struct dirent* entry;
  int i, extra = 0;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  for (i = 1; i <= 30; ++i) printf("child line %d\n", i);
  dir = opendir("/proc/self/fd");
  if (dir == NULL) return 3;
  while ((entry = readdir(dir)) != NULL) {
    int fd = atoi(entry->d_name);
    if (entry->d_name[0] != '.' && fd > 2 && fd != mem.descriptor && fd != dirfd(dir)) ++extra;
  }
  closedir(dir);
  zuvu_put_integer(mem.block, extra);
  return 0;
}
