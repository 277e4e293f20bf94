#pragma once
// The computer's own clock: local time of day and date of the process's
// time zone.

#include "platform/platform.h"

namespace horodial::posix {

class SystemClock final : public DosClock {
 public:
  DosTime ReadTime() override;
  DosDate ReadDate() override;
};

}  // namespace horodial::posix
