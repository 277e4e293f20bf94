/*
 * Reads and sets the system clock as a local date and time in the standard held in the settings.
 * SetDosTime, SetDosDate and StepClock read the current instant, work out the wanted one and pass
 * it to SetAndMeasure, the first two only after checking their values. The readers take a fresh
 * instant on each call and convert it with the same zone.
 */
#include "clock/dos_clock_services.h"

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/standard_time.h"
#include "settings/settings_state.h"
#include "settings/zone_table.h"

namespace horodial {

namespace {

// Adds each accepted shift to clockMoved: a setting 5 s ahead and then a step 2 s back leave a sum
// of 3 s. A setting that is not accepted adds nothing.
ClockSetResult SetAndMeasure(SettingsRun run, UtcInstant now, UtcInstant wanted) {
  const ClockSetResult result = run.console.platform.clock.Set(wanted);
  if (result == ClockSetResult::Accepted) run.settings.clockMoved += wanted - now;
  return result;
}

}  // namespace

std::int16_t ShownZone(const SettingsState& settings) {
  return ZoneOffsetOrUtc(settings.record.timeStandard);
}

ClockSetResult SetDosTime(SettingsRun run, int hour, int minute, int second, int hundredths,
                          Delay since) {
  if (!TimeAccepted(hour, minute, second, hundredths)) return ClockSetResult::Refused;
  const DosTime time{hour, minute, second, hundredths};
  const UtcInstant now = run.console.platform.clock.Now();
  // The delay is added to the finished instant, not to the time fields, so it can carry over
  // midnight: 23:59:59 plus 2 s lands on 00:00:01 of the next day.
  return SetAndMeasure(run, now, WithTimeOfDay(now, ShownZone(run.settings), time) + since);
}

ClockSetResult SetDosDate(SettingsRun run, int year, int month, int day) {
  if (!DateAccepted(year, month, day)) return ClockSetResult::Refused;
  const UtcInstant now = run.console.platform.clock.Now();
  return SetAndMeasure(run, now, WithDate(now, ShownZone(run.settings), year, month, day));
}

ClockSetResult StepClock(SettingsRun run, Delay offset) {
  const UtcInstant now = run.console.platform.clock.Now();
  return SetAndMeasure(run, now, now + offset);
}

UtcInstant InstantInStandard(SettingsRun run, int year, int month, int day, const DosTime& time) {
  const std::int16_t zone = ShownZone(run.settings);
  // Today's date only carries the time of day here; WithDate then replaces it.
  return WithDate(WithTimeOfDay(run.console.platform.clock.Now(), zone, time), zone, year, month,
                  day);
}

DosTime ClockTimeOfDay(SettingsRun run) {
  return TimeOfDayIn(run.console.platform.clock.Now(), ShownZone(run.settings));
}

DosDate ClockDate(SettingsRun run) {
  return DateIn(run.console.platform.clock.Now(), ShownZone(run.settings));
}

DosDateTexts ReadDosDate(SettingsRun run) {
  StepScope scope(run.console.step, kProceduresStep);
  return DateTexts(ClockDate(run));
}

std::string TimeOfDayText(SettingsRun run) { return TimeOfDayText(ClockTimeOfDay(run)); }

std::string DateText(SettingsRun run) { return DateText(ClockDate(run)); }

}  // namespace horodial
