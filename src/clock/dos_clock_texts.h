#pragma once
// The date and time as the program shows them, and the values the clock
// refuses to be set to.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace horodial {

struct DosDateTexts {
  std::string year;   // "1989"
  std::string month;  // "07"
  std::string day;    // "04"
  std::string weekdayName;
};

DosDateTexts DateTexts(const DosDate& date);
// "HH:MM:SS", the seconds rounded by the hundredths; the last half second
// of the day reads 24:00:00.
std::string TimeOfDayText(const DosTime& time);
// "MM-DD-YYYY".
std::string DateText(const DosDate& date);

bool TimeAccepted(int hour, int minute, int second, int hundredths);
// Years 1980 to 2099, days within their month.
bool DateAccepted(int year, int month, int day);

}  // namespace horodial
