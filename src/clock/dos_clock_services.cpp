#include "clock/dos_clock_services.h"

#include "app/program.h"
#include "errors/step_scope.h"

namespace horodial {

ClockSetResult SetDosTime(Program& program, int hour, int minute, int second, int hundredths) {
  if (!TimeAccepted(hour, minute, second, hundredths)) return ClockSetResult::Refused;
  return program.platform.clock.SetTime(DosTime{hour, minute, second, hundredths});
}

ClockSetResult SetDosDate(Program& program, int year, int month, int day) {
  if (!DateAccepted(year, month, day)) return ClockSetResult::Refused;
  return program.platform.clock.SetDate(year, month, day);
}

DosDateTexts ReadDosDate(Program& program) {
  StepScope scope(program.step, 4000);
  return DateTexts(program.platform.clock.ReadDate());
}

std::string TimeOfDayText(Program& program) {
  return TimeOfDayText(program.platform.clock.ReadTime());
}

std::string DateText(Program& program) { return DateText(program.platform.clock.ReadDate()); }

}  // namespace horodial
