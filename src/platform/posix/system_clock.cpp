#include "platform/posix/system_clock.h"

#include <cerrno>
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

// Sets the clock to the local broken-down time plus the nanoseconds.
ClockSetResult SetLocal(std::tm parts, long nanoseconds) {
  parts.tm_isdst = -1;  // let the zone's rules decide
  const std::time_t seconds = std::mktime(&parts);
  if (seconds == static_cast<std::time_t>(-1)) return ClockSetResult::Refused;
  const timespec wanted{seconds, nanoseconds};
  if (clock_settime(CLOCK_REALTIME, &wanted) == 0) return ClockSetResult::Accepted;
  return errno == EPERM ? ClockSetResult::NotPermitted : ClockSetResult::Refused;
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
  return DosDate{now.parts.tm_year + 1900, now.parts.tm_mon + 1, now.parts.tm_mday,
                 now.parts.tm_wday};
}

ClockSetResult SystemClock::SetTime(const DosTime& time) {
  LocalNow now = ReadLocal();
  now.parts.tm_hour = time.hour;
  now.parts.tm_min = time.minute;
  now.parts.tm_sec = time.second;
  return SetLocal(now.parts, time.hundredths * 10'000'000L);
}

ClockSetResult SystemClock::SetDate(int year, int month, int day) {
  LocalNow now = ReadLocal();
  now.parts.tm_year = year - 1900;
  now.parts.tm_mon = month - 1;
  now.parts.tm_mday = day;
  return SetLocal(now.parts, now.nanoseconds);
}

}  // namespace horodial::posix
