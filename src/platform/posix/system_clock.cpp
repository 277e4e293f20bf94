#include "platform/posix/system_clock.h"

#include <ctime>

namespace horodial::posix {

namespace {

struct LocalNow {
  std::tm parts{};
  long nanoseconds = 0;
};

LocalNow ReadLocal() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  LocalNow local;
  localtime_r(&now.tv_sec, &local.parts);
  local.nanoseconds = now.tv_nsec;
  return local;
}

}  // namespace

DosTime SystemClock::ReadTime() {
  const LocalNow now = ReadLocal();
  // A leap second reads as second 59 held a little longer.
  const int second = now.parts.tm_sec > 59 ? 59 : now.parts.tm_sec;
  return DosTime{now.parts.tm_hour, now.parts.tm_min, second,
                 static_cast<int>(now.nanoseconds / 10'000'000)};
}

DosDate SystemClock::ReadDate() {
  const LocalNow now = ReadLocal();
  return DosDate{now.parts.tm_year + 1900, now.parts.tm_mon + 1, now.parts.tm_mday, now.parts.tm_wday};
}

}  // namespace horodial::posix
