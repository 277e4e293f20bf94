#pragma once
// The simulated computer clock: a local date and time that runs with
// virtual time from a chosen start.

#include <chrono>

#include "platform/platform.h"
#include "platform/sim/time_source.h"

namespace horodial::sim {

struct LocalDateTime {
  int year = 1989;
  int month = 7;
  int day = 4;
  int hour = 12;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

class SimClock final : public DosClock {
 public:
  SimClock(const TimeSource& time, const LocalDateTime& start);
  DosTime ReadTime() override;
  DosDate ReadDate() override;

 private:
  std::chrono::sys_time<std::chrono::milliseconds> Current() const;

  const TimeSource& time_;
  std::chrono::sys_time<std::chrono::milliseconds> start_;
};

}  // namespace horodial::sim
