/*
 * Converts between the program's UTC instants and the kernel's timespec, and reads and sets the
 * machine's clock through replaceable calls. Setting reads the old time, writes the new one, then
 * logs either the size of the step or the refusal. The log call may be left empty; the read and
 * write calls may not.
 */
#include "platform/posix/system_clock.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "base/ascii_text.h"
#include "platform/posix/kernel_discipline.h"
#include "platform/posix/system_log.h"

namespace horodial::posix {

namespace {

namespace chr = std::chrono;

constexpr long kNanosPerSecond = 1'000'000'000;

UtcInstant InstantOf(const timespec& t) {
  return UtcInstant{chr::seconds{t.tv_sec} + chr::nanoseconds{t.tv_nsec}};
}

timespec TimespecOf(UtcInstant instant) {
  const auto since = instant.time_since_epoch();
  // Rounds down, not toward zero, so the nanoseconds never go negative: 0.25 s before 1970 becomes
  // -1 s and 750,000,000 ns.
  const auto seconds = chr::floor<chr::seconds>(since);
  return timespec{static_cast<std::time_t>(seconds.count()),
                  static_cast<long>((since - seconds).count() % kNanosPerSecond)};
}

}  // namespace

SystemClockCalls SystemClockCalls::Real() {
  return SystemClockCalls{
      [](timespec* t) { return clock_gettime(CLOCK_REALTIME, t); },
      [](const timespec* t) { return clock_settime(CLOCK_REALTIME, t); }, HoldsSetTimePrivilege,
      [](int severity, const std::string& line) { SystemLog().Send(severity, line); },
      [] { return ReadClockDiscipline(); }};
}

UtcInstant SystemClock::Now() {
  timespec now{};
  calls_.read(&now);
  return InstantOf(now);
}

// Every step of the machine's clock and every refusal is told to the
// system log, as other programs that set the clock do.
ClockSetResult SystemClock::Set(UtcInstant instant) {
  // Has to be read before the write, as the logged step is the new time less the old one.
  const UtcInstant before = Now();
  const timespec wanted = TimespecOf(instant);
  if (calls_.write(&wanted) == 0) {
    const chr::nanoseconds step = instant - before;
    if (chr::abs(step) >= chr::milliseconds(1) && calls_.log) {
      calls_.log(kLogNotice, "clock stepped by " + SignedSecondsText(step));
    }
    return ClockSetResult::Accepted;
  }
  // Looks at errno before the log call, which could overwrite it.
  const bool permitted = errno != EPERM;
  if (calls_.log) {
    calls_.log(kLogWarning, permitted ? "could not set the clock: the system refused it"
                                      : "could not set the clock: that needs CAP_SYS_TIME");
  }
  return permitted ? ClockSetResult::Refused : ClockSetResult::NotPermitted;
}

void SystemClock::NoteNotSet(std::string_view why) {
  if (calls_.log) calls_.log(kLogWarning, "clock not set: " + std::string(why));
}

std::optional<chr::seconds> SystemClock::MachineZoneOffset(UtcInstant at) {
  const std::time_t seconds = TimespecOf(at).tv_sec;
  std::tm parts{};
  if (localtime_r(&seconds, &parts) == nullptr) return std::nullopt;
  // Seconds east of UTC, with any summer time in force at that instant: 7200 for a zone two hours
  // ahead.
  return chr::seconds{parts.tm_gmtoff};
}

bool HoldsSetTimePrivilege() {
  // Version 3 spreads the capabilities over two 32-bit words, hence the array of two. The process
  // id 0 means the caller, and a failed call counts as not holding the privilege.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}

}  // namespace horodial::posix
