/*
 * Rewrites an ACTS time code as a fixed-width time-signal line.
 */
#include "clock/time_signal_form.h"

#include "base/ascii_text.h"

namespace horodial {

namespace chr = std::chrono;

std::string TimeSignalLineOf(const ActsTimeCode& code) {
  const chr::sys_days day{code.date};
  const chr::sys_days newYear{code.date.year() / chr::January / 1};
  const chr::hh_mm_ss<chr::seconds> time{code.timeOfDay};
  // January 1 is 0 days from itself, hence the added 1: February 1 gives 31 + 1, "032".
  return ZeroPadded(code.mjd, 5) + ' ' + ZeroPadded((day - newYear).count() + 1, 3) + ' ' +
         ZeroPadded(time.hours().count(), 2) + ZeroPadded(time.minutes().count(), 2) +
         ZeroPadded(time.seconds().count(), 2) + " UTC\r";
}

}  // namespace horodial
