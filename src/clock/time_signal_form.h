#pragma once
// An ACTS time code in the form of the USNO's time-signal line, so that the
// clock setting and the report take either service's time the same way.

#include <string>

#include "clock/acts_time_code.h"

namespace horodial {

// "MMMMM DDD HHMMSS UTC" and a carriage return, as the reply reader returns
// a time-signal line: the code's Modified Julian Date, day of the year and
// UTC time of day.
std::string TimeSignalLineOf(const ActsTimeCode& code);

}  // namespace horodial
