/* Test child: dies of a signal without writing anything. */
#include <stdlib.h>

int main(void) {
  abort();
}
