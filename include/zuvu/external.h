/* Writing an external procedure for Zuvu: reach the interpreter's memory from a child program.
 *
 * A Pascal program calls an external procedure or function by naming a program. Zuvu starts that
 * program as a child, without a shell and without a path search, with two arguments:
 *
 *   argv[0]  the program's name as the p-code gives it
 *   argv[1]  the address text "SSSS:OOOO": SSSS is the number of an inherited file descriptor of
 *            the machine memory (64 KiB of shared memory), OOOO the byte offset of the 80-byte
 *            argument block in it; both four upper-case hexadecimal digits
 *
 * and waits for it to end. Its exit status is not used. While it runs, the child may read the
 * argument block, read and change the Pascal program's variables through the addresses in it,
 * and return a result by writing it over the start of the block.
 *
 * The argument block: the arguments in order from byte 0, without gaps or alignment, each by its
 * kind. An argument that would not end within the 80 bytes is not passed, nor are the ones after
 * it; bytes no argument filled are zero.
 *
 *   kind (type code)             bytes  content
 *   address, var parameter (0,1,9) 4    an address field: 16-bit offset, then 16-bit segment
 *   real (2)                       8    IEEE double
 *   boolean (4), char (5)          1    the byte (any non-zero boolean is true)
 *   integer (6)                    2    16-bit two's complement
 *   set (3), procedure (8), others 0    not passed
 *
 * An address field's offset is the byte address of the data in the machine memory; its segment
 * is the memory's descriptor, the same SSSS as in the address text. All numbers are
 * little-endian and unaligned: use the accessors below rather than casting pointers.
 *
 * The result, read from the start of the block after the child has ended, by the result kind:
 * an address field (0, 1, 9), 8 bytes of a double (2), one byte (4, 5), a 16-bit integer (6);
 * nothing for a procedure. The block is zeroed before every call, so a child that writes no
 * result returns what the arguments left there: the first argument's own bytes when it has the
 * result's size, else zero.
 *
 * A file argument (a Pascal file handed over by the standard procedure pfp) arrives as an
 * address field that designates a stream record of 8 bytes:
 *
 *   bytes 0-1  the descriptor of the file's open stream (inherited by the child), -1 if none
 *   bytes 2-3  zero
 *   bytes 4-5  cell, and bytes 6-7 offset, of the store address of the file's external name
 *              (a NUL-terminated text at byte address 8 * cell + offset); the empty text if the
 *              file has no name
 *
 * Zuvu flushes every Pascal stream before the child starts, so the child sees all the program
 * wrote; a child that writes to such a descriptor should write with write(2) or flush before it
 * ends.
 *
 * The machine memory is mapped twice back to back, as in the interpreter, so every access that
 * starts at a 16-bit address wraps around at 64 KiB as the Pascal program's own accesses do.
 *
 * Usage:
 *
 *   struct zuvu_memory mem;
 *   if (argc < 2 || zuvu_attach(argv[1], &mem) != 0) return 1;
 *   double x = zuvu_get_real(mem.block), y = zuvu_get_real(mem.block + 8);
 *   zuvu_put_real(mem.block, x * y);
 */
#ifndef ZUVU_EXTERNAL_H
#define ZUVU_EXTERNAL_H

#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZUVU_MEMORY_BYTES 65536
#define ZUVU_BLOCK_BYTES 80
#define ZUVU_ADDRESS_FIELD_BYTES 4
#define ZUVU_STREAM_RECORD_BYTES 8

struct zuvu_memory {
  unsigned char* base;   /* byte 0 of the machine memory; base[a] for any a below 65536 */
  unsigned char* block;  /* the argument block */
  int descriptor;        /* SSSS of the address text */
  unsigned block_offset; /* OOOO of the address text */
};

/* Little-endian accessors for block bytes and memory bytes; no alignment needed. */
static inline int zuvu_get_integer(const unsigned char* p) {
  unsigned v = (unsigned)p[0] | (unsigned)p[1] << 8;
  return v >= 0x8000u ? (int)v - 0x10000 : (int)v;
}
static inline void zuvu_put_integer(unsigned char* p, int v) {
  p[0] = (unsigned char)(v & 0xFF);
  p[1] = (unsigned char)((v >> 8) & 0xFF);
}
static inline double zuvu_get_real(const unsigned char* p) {
  double d;
  memcpy(&d, p, sizeof d);
  return d;
}
static inline void zuvu_put_real(unsigned char* p, double d) {
  memcpy(p, &d, sizeof d);
}

static inline int zuvu_hex4_(const char* s, unsigned* value) {
  unsigned v = 0;
  int i;
  for (i = 0; i < 4; ++i) {
    char c = s[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = (unsigned)(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = (unsigned)(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = (unsigned)(c - 'a' + 10);
    else
      return -1;
    v = v * 16 + digit;
  }
  *value = v;
  return 0;
}

/* Maps the machine memory that the address text names and fills *memory.
 * Returns 0, or -1 when the text is not "SSSS:OOOO" or the descriptor is not the memory. */
static inline int zuvu_attach(const char* address_text, struct zuvu_memory* memory) {
  unsigned fd, offset;
  struct stat st;
  void* area;
  unsigned char* bytes;
  if (address_text == NULL || strlen(address_text) != 9 || address_text[4] != ':' ||
      zuvu_hex4_(address_text, &fd) != 0 || zuvu_hex4_(address_text + 5, &offset) != 0)
    return -1;
  if (fstat((int)fd, &st) != 0 || st.st_size < ZUVU_MEMORY_BYTES) return -1;
  /* Reserve twice the size, then lay the memory into both halves: the second view makes
   * accesses that run past the end continue at the start. */
  area = mmap(NULL, 2 * ZUVU_MEMORY_BYTES, PROT_NONE, MAP_SHARED, (int)fd, 0);
  if (area == MAP_FAILED) return -1;
  bytes = (unsigned char*)area;
  if (mmap(bytes, ZUVU_MEMORY_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, (int)fd, 0) ==
          MAP_FAILED ||
      mmap(bytes + ZUVU_MEMORY_BYTES, ZUVU_MEMORY_BYTES, PROT_READ | PROT_WRITE,
           MAP_SHARED | MAP_FIXED, (int)fd, 0) == MAP_FAILED) {
    munmap(area, 2 * ZUVU_MEMORY_BYTES);
    return -1;
  }
  memory->base = bytes;
  memory->block = bytes + offset;
  memory->descriptor = (int)fd;
  memory->block_offset = offset;
  return 0;
}

/* Unmaps what zuvu_attach mapped (a child that simply exits need not call it). */
static inline void zuvu_detach(struct zuvu_memory* memory) {
  munmap(memory->base, 2 * ZUVU_MEMORY_BYTES);
  memory->base = NULL;
  memory->block = NULL;
}

/* The byte at a 16-bit byte address of the machine memory. */
static inline unsigned char* zuvu_at(const struct zuvu_memory* memory, unsigned address) {
  return memory->base + (address & 0xFFFFu);
}

/* The byte that a 4-byte address field designates, or NULL when its segment is not this
 * memory's (a field the interpreter did not fill, such as the zero bytes after the arguments). */
static inline unsigned char* zuvu_field(const struct zuvu_memory* memory,
                                        const unsigned char* field) {
  unsigned offset = (unsigned)field[0] | (unsigned)field[1] << 8;
  unsigned segment = (unsigned)field[2] | (unsigned)field[3] << 8;
  if (segment != ((unsigned)memory->descriptor & 0xFFFFu)) return NULL;
  return zuvu_at(memory, offset);
}

/* Writes an address field designating target (a byte of the machine memory): the result of an
 * external function of an address kind. */
static inline void zuvu_put_field(const struct zuvu_memory* memory, unsigned char* field,
                                  const unsigned char* target) {
  unsigned offset = (unsigned)(target - memory->base) & 0xFFFFu;
  zuvu_put_integer(field, (int)offset);
  zuvu_put_integer(field + 2, memory->descriptor);
}

/* The byte that a store address (16-bit cell, then 16-bit byte offset) designates. */
static inline unsigned char* zuvu_store_address(const struct zuvu_memory* memory,
                                                const unsigned char* cell_and_offset) {
  int cell = zuvu_get_integer(cell_and_offset), offset = zuvu_get_integer(cell_and_offset + 2);
  return zuvu_at(memory, (unsigned)(cell * 8 + offset));
}

/* A stream record's descriptor (-1 when the file has no open stream) and its name text. */
static inline int zuvu_stream_descriptor(const unsigned char* record) {
  return zuvu_get_integer(record);
}
static inline const char* zuvu_stream_name(const struct zuvu_memory* memory,
                                           const unsigned char* record) {
  return (const char*)zuvu_store_address(memory, record + 4);
}

#ifdef __cplusplus
}
#endif

#endif /* ZUVU_EXTERNAL_H */
