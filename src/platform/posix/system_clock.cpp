#include "platform/posix/system_clock.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace horodial::posix {

namespace {

namespace chr = std::chrono;

constexpr long kNanosPerSecond = 1'000'000'000;

UtcInstant InstantOf(const timespec& t) {
  return UtcInstant{chr::seconds{t.tv_sec} + chr::nanoseconds{t.tv_nsec}};
}

timespec TimespecOf(UtcInstant instant) {
  const auto since = instant.time_since_epoch();
  const auto seconds = chr::floor<chr::seconds>(since);
  return timespec{static_cast<std::time_t>(seconds.count()),
                  static_cast<long>((since - seconds).count() % kNanosPerSecond)};
}

}  // namespace

SystemClockCalls SystemClockCalls::Real() {
  return SystemClockCalls{[](timespec* t) { return clock_gettime(CLOCK_REALTIME, t); },
                          [](const timespec* t) { return clock_settime(CLOCK_REALTIME, t); },
                          HoldsSetTimePrivilege};
}

UtcInstant SystemClock::Now() {
  timespec now{};
  calls_.read(&now);
  return InstantOf(now);
}

ClockSetResult SystemClock::Set(UtcInstant instant) {
  const timespec wanted = TimespecOf(instant);
  if (calls_.write(&wanted) == 0) return ClockSetResult::Accepted;
  return errno == EPERM ? ClockSetResult::NotPermitted : ClockSetResult::Refused;
}

std::optional<chr::seconds> SystemClock::MachineZoneOffset(UtcInstant at) {
  const std::time_t seconds = TimespecOf(at).tv_sec;
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr) return std::nullopt;
  return chr::seconds{parts.tm_gmtoff};
}

bool HoldsSetTimePrivilege() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}

}  // namespace horodial::posix
