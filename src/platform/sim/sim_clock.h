#pragma once
// A computer clock of its own: a local date and time that runs with its time
// source from a chosen start, and can be set (it keeps an offset).

#include <chrono>
#include <vector>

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
  ClockSetResult SetTime(const DosTime& time) override;
  ClockSetResult SetDate(int year, int month, int day) override;
  // From now on setting is refused as a system refuses a process without
  // the privilege.
  void DenySetting() { denied_ = true; }

  struct TimeSet {
    Delay at;  // on the time source
    DosTime time;
  };
  // Every time of day set, in order.
  const std::vector<TimeSet>& TimesSet() const { return timesSet_; }

 private:
  std::chrono::sys_time<std::chrono::milliseconds> Current() const;
  void SetCurrent(std::chrono::sys_time<std::chrono::milliseconds> wanted);

  const TimeSource& time_;
  bool denied_ = false;
  std::vector<TimeSet> timesSet_;
  std::chrono::sys_time<std::chrono::milliseconds> start_;
};

}  // namespace horodial::sim
