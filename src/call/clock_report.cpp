/*
 * Turns a decoded signal into the text of a call's report. The row writers print from the top down
 * at the screen's current position, so a report is built by calling them in order: the time or
 * query rows first, then the date rows. They change neither the signal nor the clock.
 */
#include "call/clock_report.h"

#include <cmath>

#include "base/ascii_text.h"
#include "clock/calendar.h"

namespace horodial {

std::string SetTimeText(const DecodedSignal& s) {
  return s.hourText + ":" + s.minuteText + ":" + s.secondText;
}

std::string SetDateText(const DecodedSignal& s) {
  return ZeroPadded(s.localMonth, 2) + "-" + ZeroPadded(s.localDay, 2) + "-" +
         std::to_string(s.localYear);
}

// Both service rows print the same texts. After a zero-seconds countdown they therefore both end
// in ":00".
void WriteTimeRows(TextScreen& screen, const DecodedSignal& s) {
  screen.PrintLine("Computer time was:       " + s.computerTimeBefore);
  screen.PrintLine("Adjusted USNO time is:   " + SetTimeText(s));
  screen.PrintLine("Computer Time set to:    " + SetTimeText(s));
  screen.PrintLine("");
}

// A positive offset means that the computer's clock is behind the service.
void WriteQueryRows(TextScreen& screen, const DecodedSignal& s, std::chrono::nanoseconds offset) {
  screen.PrintLine("Computer time was:       " + s.computerTimeBefore);
  screen.PrintLine("Adjusted USNO time is:   " + SetTimeText(s));
  screen.PrintLine("Offset from USNO time:   " + SignedSecondsText(offset) + ", not set");
  screen.PrintLine("");
}

// The computer's date is passed in because a caller that steps the clock must read it before the
// step.
void WriteDateRows(TextScreen& screen, const ColourScheme& colours, const DecodedSignal& s,
                   std::string_view computerDate) {
  UseColour(screen, colours.highlightColour);
  screen.PrintLine("Days & Dates Adjusted to Local Time");
  UseColour(screen, colours.normalColour);
  screen.PrintLine("");
  screen.PrintLine("Modified Julian Date is:" + NumberText(std::lround(s.mjd)));
  screen.PrintLine("Day of this year is:    " + NumberText(s.dayOfYear));
  screen.PrintLine("Computer Date was:    " + std::string(computerDate));
  screen.PrintLine("Adjusted USN Date is: " + SetDateText(s));
}

std::string LineDelayText(const LineDelayUse& use) {
  if (use.kind == AdvanceKind::kNone) return "";
  // Rounded to whole microseconds, then cut to tenths of a millisecond: 87,460 microseconds give
  // 874 and print as "87.4 ms".
  const auto tenths = std::chrono::round<std::chrono::microseconds>(use.advance).count() / 100;
  const std::string ms = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " ms";
  if (use.kind == AdvanceKind::kMeasured) return "Line delay measured by the service: " + ms;
  return "Line delay assumed by the service: " + ms + " (not measured)";
}

// A line that fails to decode gets here before its local date is derived, so the day, month and
// year may not belong to it.
void WriteDump(TextScreen& screen, const ColourScheme& colours, const DecodedSignal& s) {
  UseColour(screen, colours.highlightColour);
  screen.PrintLine("Hours = " + s.hourText);
  screen.PrintLine("Mins  = " + s.minuteText);
  screen.PrintLine("Secs  = " + s.secondText);
  screen.PrintLine("Day   = " + NumberText(s.localDay));
  screen.PrintLine("Year  = " + NumberText(s.localYear));
  screen.PrintLine("Month = " + NumberText(s.localMonth));
  screen.PrintLine("Time or Date Formulation Failed due to incorrect data");
  UseColour(screen, colours.normalColour);
}

}  // namespace horodial
