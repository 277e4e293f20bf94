#pragma once
// The computer's own clock: local time of day and date of the process's
// time zone, read and set as `date -s` would.

#include "platform/platform.h"

namespace horodial::posix {

class SystemClock final : public DosClock {
 public:
  DosTime ReadTime() override;
  DosDate ReadDate() override;
  // Setting needs the CAP_SYS_TIME privilege; without it: NotPermitted.
  ClockSetResult SetTime(const DosTime& time) override;
  ClockSetResult SetDate(int year, int month, int day) override;
};

}  // namespace horodial::posix
