#pragma once
// The moment the program was built. No true time can lie before it, so a
// time service that announces an earlier one is wrong, and a computer
// clock that reads earlier has lost its time (a flat clock battery).

#include <chrono>

namespace horodial {

// Fixed when the build is configured: SOURCE_DATE_EPOCH where it is set,
// for a reproducible build, else the time of the configuration.
std::chrono::sys_seconds BuildDate();

}  // namespace horodial
