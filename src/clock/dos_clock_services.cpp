#include "clock/dos_clock_services.h"

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/standard_time.h"
#include "settings/settings_context.h"
#include "settings/zone_table.h"

namespace horodial {

namespace {

ClockSetResult SetAndMeasure(SettingsContext& program, UtcInstant now, UtcInstant wanted) {
  const ClockSetResult result = program.platform.clock.Set(wanted);
  if (result == ClockSetResult::Accepted) program.clockMoved += wanted - now;
  return result;
}

}  // namespace

std::int16_t ShownZone(const SettingsContext& program) {
  return ZoneOffsetOrUtc(program.settings.timeStandard);
}

ClockSetResult SetDosTime(SettingsContext& program, int hour, int minute, int second,
                          int hundredths, Delay since) {
  if (!TimeAccepted(hour, minute, second, hundredths)) return ClockSetResult::Refused;
  const DosTime time{hour, minute, second, hundredths};
  const UtcInstant now = program.platform.clock.Now();
  return SetAndMeasure(program, now, WithTimeOfDay(now, ShownZone(program), time) + since);
}

ClockSetResult SetDosDate(SettingsContext& program, int year, int month, int day) {
  if (!DateAccepted(year, month, day)) return ClockSetResult::Refused;
  const UtcInstant now = program.platform.clock.Now();
  return SetAndMeasure(program, now, WithDate(now, ShownZone(program), year, month, day));
}

ClockSetResult StepClock(SettingsContext& program, Delay offset) {
  const UtcInstant now = program.platform.clock.Now();
  return SetAndMeasure(program, now, now + offset);
}

UtcInstant InstantInStandard(SettingsContext& program, int year, int month, int day,
                             const DosTime& time) {
  const std::int16_t zone = ShownZone(program);
  return WithDate(WithTimeOfDay(program.platform.clock.Now(), zone, time), zone, year, month, day);
}

DosTime ClockTimeOfDay(SettingsContext& program) {
  return TimeOfDayIn(program.platform.clock.Now(), ShownZone(program));
}

DosDate ClockDate(SettingsContext& program) {
  return DateIn(program.platform.clock.Now(), ShownZone(program));
}

DosDateTexts ReadDosDate(SettingsContext& program) {
  StepScope scope(program.step, kProceduresStep);
  return DateTexts(ClockDate(program));
}

std::string TimeOfDayText(SettingsContext& program) {
  return TimeOfDayText(ClockTimeOfDay(program));
}

std::string DateText(SettingsContext& program) { return DateText(ClockDate(program)); }

}  // namespace horodial
