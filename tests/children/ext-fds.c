/* Test child: names every descriptor that the interpreter handed down besides the standard
 * three and the machine memory, then prints "descriptors ok" when there was none. Descriptors
 * that the interpreter's own parent also holds came from outside and are not counted. */
#define _POSIX_C_SOURCE 200809L /* dirfd */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "zuvu/external.h"

/* The parent process id of process pid, or -1. */
static long parent_of(long pid) {
  char path[64], line[512];
  const char* p;
  FILE* f;
  long ppid = -1;
  snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  f = fopen(path, "r");
  if (f == NULL) return -1;
  if (fgets(line, sizeof line, f) != NULL) {
    p = strrchr(line, ')'); /* the command name may hold blanks */
    if (p != NULL) sscanf(p + 1, " %*c %ld", &ppid);
  }
  fclose(f);
  return ppid;
}

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  DIR* dir;
  struct dirent* entry;
  long outside = parent_of((long)getppid());
  int handed_down = 0;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  dir = opendir("/proc/self/fd");
  if (dir == NULL) return 3;
  while ((entry = readdir(dir)) != NULL) {
    char theirs[64];
    int fd;
    if (entry->d_name[0] == '.') continue;
    fd = atoi(entry->d_name);
    if (fd <= 2 || fd == mem.descriptor || fd == dirfd(dir)) continue;
    snprintf(theirs, sizeof theirs, "/proc/%ld/fd/%d", outside, fd);
    if (outside > 0 && access(theirs, F_OK) == 0) continue;
    printf("inherited descriptor %d\n", fd);
    ++handed_down;
  }
  closedir(dir);
  if (handed_down == 0) printf("descriptors ok\n");
  return 0;
}
