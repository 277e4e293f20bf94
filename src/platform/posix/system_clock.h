#pragma once
// The machine's own clock, which Linux keeps in UTC, read and set through
// calls that a test can replace so that it never touches the real clock.

#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace horodial::posix {

struct SystemClockCalls {
  std::function<int(timespec*)> read;                // clock_gettime(CLOCK_REALTIME)
  std::function<int(const timespec*)> write;         // clock_settime(CLOCK_REALTIME); errno on -1
  std::function<bool()> privileged;                  // CAP_SYS_TIME in the effective set
  std::function<void(int, const std::string&)> log;  // a severity and a line for syslog
  std::function<ClockDiscipline()> discipline;       // the kernel's status, the daemons
  static SystemClockCalls Real();
};

class SystemClock final : public DosClock {
 public:
  explicit SystemClock(SystemClockCalls calls = SystemClockCalls::Real())
      : calls_(std::move(calls)) {}
  UtcInstant Now() override;
  // Needs the CAP_SYS_TIME privilege; without it: NotPermitted.
  ClockSetResult Set(UtcInstant instant) override;
  bool MaySet() override { return calls_.privileged(); }
  // Said in the system log as a warning.
  void NoteNotSet(std::string_view why) override;
  // The offset of the process's time zone (TZ) at the instant.
  std::optional<std::chrono::seconds> MachineZoneOffset(UtcInstant at) override;
  std::optional<ClockDiscipline> Discipline() override {
    if (!calls_.discipline) return std::nullopt;
    return calls_.discipline();
  }

 private:
  SystemClockCalls calls_;
};

// Whether this process holds CAP_SYS_TIME in its effective set.
bool HoldsSetTimePrivilege();

}  // namespace horodial::posix
