#include "platform/sim/sim_clock.h"

namespace horodial::sim {

namespace chr = std::chrono;

SimClock::SimClock(const TimeSource& time, const LocalDateTime& start) : time_(time) {
  const chr::year_month_day date{chr::year{start.year},
                                 chr::month{static_cast<unsigned>(start.month)},
                                 chr::day{static_cast<unsigned>(start.day)}};
  start_ = chr::sys_days{date} + chr::hours{start.hour} + chr::minutes{start.minute} +
           chr::seconds{start.second} + chr::milliseconds{start.hundredths * 10};
}

chr::sys_time<chr::milliseconds> SimClock::Current() const {
  return start_ + chr::duration_cast<chr::milliseconds>(time_.Now());
}

DosTime SimClock::ReadTime() {
  const auto now = Current();
  const auto sinceMidnight = now - chr::floor<chr::days>(now);
  const chr::hh_mm_ss<chr::milliseconds> parts{sinceMidnight};
  return DosTime{static_cast<int>(parts.hours().count()), static_cast<int>(parts.minutes().count()),
                 static_cast<int>(parts.seconds().count()),
                 static_cast<int>(parts.subseconds().count() / 10)};
}

DosDate SimClock::ReadDate() {
  const auto days = chr::floor<chr::days>(Current());
  const chr::year_month_day date{days};
  return DosDate{static_cast<int>(date.year()),
                 static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())),
                 static_cast<int>(chr::weekday{days}.c_encoding())};
}

void SimClock::SetCurrent(chr::sys_time<chr::milliseconds> wanted) { start_ += wanted - Current(); }

ClockSetResult SimClock::SetTime(const DosTime& time) {
  if (denied_) return ClockSetResult::NotPermitted;
  timesSet_.push_back(TimeSet{time_.Now(), time});
  const auto day = chr::floor<chr::days>(Current());
  SetCurrent(day + chr::hours{time.hour} + chr::minutes{time.minute} + chr::seconds{time.second} +
             chr::milliseconds{time.hundredths * 10});
  return ClockSetResult::Accepted;
}

ClockSetResult SimClock::SetDate(int year, int month, int day) {
  if (denied_) return ClockSetResult::NotPermitted;
  const auto now = Current();
  const auto timeOfDay = now - chr::floor<chr::days>(now);
  const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                 chr::day{static_cast<unsigned>(day)}};
  SetCurrent(chr::sys_days{date} + timeOfDay);
  return ClockSetResult::Accepted;
}

}  // namespace horodial::sim
