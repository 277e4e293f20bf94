#pragma once
// What one benchmarked time call gives: whether it set the clock, how far
// the setting was from the truth, and the CPU and wall time it took.

#include <time.h>

namespace horodial::bench {

struct CallResult {
  bool set = false;
  double errorMs = 0;  // the true time less the time set, at the setting
  double cpuMs = 0;
  double wallMs = 0;
};

// CPU time used so far by a clock such as CLOCK_THREAD_CPUTIME_ID, in ms.
inline double CpuMs(clockid_t clock) {
  timespec cpu{};
  clock_gettime(clock, &cpu);
  return static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
}

}  // namespace horodial::bench
