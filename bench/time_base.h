#pragma once
// One moment read on a time source (the steady clock) and on the host's
// real-time clock together, so that a time on the source can be given as
// the host's UTC.

#include <chrono>

#include "platform/sim/time_source.h"

namespace horodial::bench {

struct TimeBase {
  Delay sourceAt;
  std::chrono::sys_time<std::chrono::nanoseconds> realAt;

  // The real-time clock read between two readings of the source, whose
  // midpoint stands for the moment.
  static TimeBase Capture(const sim::TimeSource& source) {
    const Delay before = source.Now();
    const auto real = std::chrono::system_clock::now();
    const Delay after = source.Now();
    return TimeBase{before + (after - before) / 2, real};
  }
  std::chrono::sys_time<std::chrono::nanoseconds> RealAt(Delay sourceTime) const {
    return realAt + (sourceTime - sourceAt);
  }
};

}  // namespace horodial::bench
