/*
 * Builds the time-signal line from a UTC second by splitting it into a day, which gives both day
 * counts, and the time within that day.
 */
#include "platform/sim/time_line_text.h"

#include "base/ascii_text.h"

namespace horodial::sim {

namespace chr = std::chrono;

namespace {}  // namespace

int ModifiedJulianDate(chr::sys_days day) {
  constexpr chr::sys_days kEpoch{chr::year{1858} / chr::November / 17};
  return static_cast<int>((day - kEpoch).count());
}

int DayOfYear(chr::sys_days day) {
  // Counting from 1 January gives 0 for that day, hence the added one: 4 July 1989 is 184 days on,
  // so 185.
  const chr::sys_days newYear{chr::year_month_day{day}.year() / chr::January / 1};
  return static_cast<int>((day - newYear).count()) + 1;
}

std::string TimeSignalText(chr::sys_seconds second) {
  const chr::sys_days day = chr::floor<chr::days>(second);
  const chr::hh_mm_ss<chr::seconds> time{second - day};
  return ZeroPadded(ModifiedJulianDate(day), 5) + ' ' + ZeroPadded(DayOfYear(day), 3) + ' ' +
         ZeroPadded(time.hours().count(), 2) + ZeroPadded(time.minutes().count(), 2) +
         ZeroPadded(time.seconds().count(), 2) + " UTC";
}

}  // namespace horodial::sim
