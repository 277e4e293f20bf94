#pragma once
// Every reading and setting of the computer's date and time of day.

#include <string>

#include "clock/dos_clock_texts.h"
#include "platform/platform.h"

namespace horodial {

struct Program;

// A value the clock does not take is refused before the clock is asked.
ClockSetResult SetDosTime(Program& program, int hour, int minute, int second, int hundredths);
ClockSetResult SetDosDate(Program& program, int year, int month, int day);

DosDateTexts ReadDosDate(Program& program);
std::string TimeOfDayText(Program& program);
std::string DateText(Program& program);

}  // namespace horodial
