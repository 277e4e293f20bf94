/*
 * Formats clock readings as text and decides which dates and times the clock may be set to. The
 * formatters do not check their input against the two acceptance tests, which stand apart for
 * callers to use before a setting.
 */
#include "clock/dos_clock_texts.h"

#include <array>

#include "base/ascii_text.h"

namespace horodial {

namespace {

constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, because it indexes the table; DateAccepted tests it earlier in the
// same && chain.
int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

}  // namespace

DosDateTexts DateTexts(const DosDate& date) {
  // The masks leave 1-12 and 1-31 unchanged, and a weekday of 7 wraps to 0, Sunday, so the index
  // stays inside the table.
  return DosDateTexts{std::to_string(date.year), ZeroPadded(date.month & 0x0F, 2),
                      ZeroPadded(date.day & 0x1F, 2),
                      std::string(kWeekdays[static_cast<std::size_t>(date.weekday & 0x07) % 7])};
}

std::string TimeOfDayText(const DosTime& time) {
  int hour = time.hour;
  int minute = time.minute;
  int second = time.second + (time.hundredths >= 50 ? 1 : 0);
  // Seconds carry before minutes so that one rounding can ripple up: 12:59:59 with 50 hundredths
  // becomes 13:00:00.
  if (second == 60) {
    second = 0;
    ++minute;
  }
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
  return ZeroPadded(hour, 2) + ":" + ZeroPadded(minute, 2) + ":" + ZeroPadded(second, 2);
}

std::string DateText(const DosDate& date) {
  return ZeroPadded(date.month, 2) + "-" + ZeroPadded(date.day, 2) + "-" +
         std::to_string(date.year);
}

bool TimeAccepted(int hour, int minute, int second, int hundredths) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
         hundredths >= 0 && hundredths <= 99;
}

bool DateAccepted(int year, int month, int day) {
  return year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

}  // namespace horodial
