/* Test child: the first argument is a Pascal file (a stream record). Writes a line naming the
 * file to the file's own descriptor and returns the descriptor as an integer result. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "zuvu/external.h"

int main(int argc, char** argv) {
  struct zuvu_memory mem;
  const unsigned char* record;
  char line[200];
  int fd;
  if (argc != 2 || zuvu_attach(argv[1], &mem) != 0) return 2;
  record = zuvu_field(&mem, mem.block);
  if (record == NULL) return 3;
  fd = zuvu_stream_descriptor(record);
  snprintf(line, sizeof line, "child writes to file \"%s\"\n", zuvu_stream_name(&mem, record));
  if (fd >= 0 && write(fd, line, strlen(line)) < 0) return 4;
  zuvu_put_integer(mem.block, fd);
  return 0;
}
