/*
 * Formats a time-signal line from whole-day differences and the time left within the day.
 */
#include "service_text.h"

#include <cstdio>

namespace horodial::pty_peer {

namespace chr = std::chrono;

std::string TimeSignalText(chr::sys_seconds second) {
  constexpr chr::sys_days kMjdEpoch{chr::year{1858} / chr::November / 17};
  const chr::sys_days day = chr::floor<chr::days>(second);
  // The difference from 1 January starts at 0, so one is added: 4 July 1989 is 184 days on and
  // prints as 185.
  const chr::sys_days newYear{chr::year_month_day{day}.year() / chr::January / 1};
  const chr::hh_mm_ss<chr::seconds> time{second - day};
  char text[32];
  std::snprintf(
      text, sizeof text, "%05d %03d %02d%02d%02d UTC", static_cast<int>((day - kMjdEpoch).count()),
      static_cast<int>((day - newYear).count()) + 1, static_cast<int>(time.hours().count()),
      static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace horodial::pty_peer
