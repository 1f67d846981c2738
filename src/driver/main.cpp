/*
 * Passes the arguments to zuvu_main and returns its status unchanged.
 */
#include "driver/driver.h"

int main(int argc, char** argv) {
  return zuvu::zuvu_main(argc, argv);
}
