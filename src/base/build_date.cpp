/*
 * Turns the build's count of seconds since 1970 into a system-clock time point.
 */
#include "base/build_date.h"

#ifndef HORODIAL_BUILD_EPOCH
#error "HORODIAL_BUILD_EPOCH must be defined by the build"
#endif

namespace horodial {

std::chrono::sys_seconds BuildDate() {
  return std::chrono::sys_seconds{std::chrono::seconds{HORODIAL_BUILD_EPOCH}};
}

}  // namespace horodial
