/*
 * Builds the text of one time code by joining zero-padded fields in a fixed order from a whole UTC
 * second and an ActsLineState, with the daylight code worked out from the date alone. Nothing is
 * kept between calls, so the same second and state give the same line.
 */
#include "platform/sim/acts_line_text.h"

#include "base/ascii_text.h"
#include "platform/sim/time_line_text.h"

namespace horodial::sim {

namespace {

namespace chr = std::chrono;

// DUT1 as the simulated service sends it: a fixed -0.2 s.
constexpr std::string_view kDut1 = "-.2";

std::string TwoDigits(int value) { return ZeroPadded(value, 2); }

// Whole milliseconds in three digits, then one decimal: 450 tenths give "045.0" and 123 give
// "012.3". The value must not be negative.
std::string AdvanceText(int tenths) {
  return ZeroPadded(tenths / 10, 3) + "." + std::to_string(tenths % 10);
}

}  // namespace

int DaylightCode(chr::sys_days day) {
  const chr::year year = chr::year_month_day{day}.year();
  const chr::sys_days start{year / chr::March / chr::Sunday[2]};
  const chr::sys_days end{year / chr::November / chr::Sunday[1]};
  const int toStart = static_cast<int>((start - day).count());
  const int toEnd = static_cast<int>((end - day).count());
  const chr::month month = chr::year_month_day{day}.month();
  if (month == chr::March && toStart > 0) return 51 + toStart;
  if (month == chr::November && toEnd > 0) return 1 + toEnd;
  return day >= start && day < end ? 50 : 0;
}

// The mark has to stay the last character: ActsLine::QueueNextCode takes the length of this text
// as the number of characters through the mark.
std::string ActsTimeCodeText(chr::sys_seconds second, const ActsLineState& state) {
  const chr::sys_days day = chr::floor<chr::days>(second);
  const chr::year_month_day date{day};
  const chr::hh_mm_ss<chr::seconds> time{second - day};
  std::string text = ZeroPadded(ModifiedJulianDate(day), 5) + ' ' +
                     TwoDigits(static_cast<int>(date.year()) % 100) + '-' +
                     TwoDigits(static_cast<int>(static_cast<unsigned>(date.month()))) + '-' +
                     TwoDigits(static_cast<int>(static_cast<unsigned>(date.day()))) + ' ' +
                     TwoDigits(static_cast<int>(time.hours().count())) + ':' +
                     TwoDigits(static_cast<int>(time.minutes().count())) + ':' +
                     TwoDigits(static_cast<int>(time.seconds().count())) + ' ' +
                     TwoDigits(DaylightCode(day)) + ' ' + std::to_string(state.leapWarning) + ' ' +
                     std::string(kDut1) + ' ';
  // A negative health leaves out the digit and its space together, so the advance follows DUT1
  // directly.
  if (state.health >= 0) text += std::to_string(state.health) + ' ';
  return text + AdvanceText(state.advanceTenthsMs) + " UTC(NIST) " + (state.measured ? '#' : '*');
}

}  // namespace horodial::sim
