#pragma once
// Every reading and setting of the computer's date and time of day, in the
// time standard the user chose.

#include <cstdint>
#include <string>

#include "clock/dos_clock_texts.h"
#include "platform/platform.h"

namespace horodial {

struct SettingsRun;
struct SettingsState;

// A value the clock does not take is refused before the clock is asked.
// `since` is how long ago the moment the time stands for was: the clock is
// set to the time plus that much.
ClockSetResult SetDosTime(SettingsRun run, int hour, int minute, int second, int hundredths,
                          Delay since = Delay::zero());
ClockSetResult SetDosDate(SettingsRun run, int year, int month, int day);
// Moves the clock by `offset` in one setting, from what it reads at that
// moment, so that time and date change together.
ClockSetResult StepClock(SettingsRun run, Delay offset);

// The instant of this local date and time in the chosen standard.
UtcInstant InstantInStandard(SettingsRun run, int year, int month, int day, const DosTime& time);

// The zone table's offset of the standard the clock is shown in.
std::int16_t ShownZone(const SettingsState& settings);

DosTime ClockTimeOfDay(SettingsRun run);
DosDate ClockDate(SettingsRun run);

DosDateTexts ReadDosDate(SettingsRun run);
std::string TimeOfDayText(SettingsRun run);
std::string DateText(SettingsRun run);

}  // namespace horodial
