/*
 * Hands every caller the same instance, built with defaults on first use.
 */
#include "process/settings.h"

namespace zuvu {

Settings& settings() {
  static Settings instance;
  return instance;
}

}  // namespace zuvu
