#include "call/clock_setting.h"

#include <cmath>
#include <string>

#include "call/call_context.h"
#include "call/call_ends.h"
#include "call/countdown.h"
#include "call/dialling.h"
#include "call/on_time_mark.h"
#include "clock/calendar.h"
#include "clock/dos_clock_services.h"
#include "clock/time_signal.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"

namespace horodial {

namespace {

std::string SetTimeText(const DecodedSignal& s) {
  return s.hourText + ":" + s.minuteText + ":" + s.secondText;
}

std::string SetDateText(const DecodedSignal& s) {
  return PaddedDigits(s.localMonth) + "-" + PaddedDigits(s.localDay) + "-" +
         std::to_string(s.localYear);
}

// The mark, or the countdown from it to the minute; and how long ago the
// moment came that the time to be set stands for.
struct MarkTaken {
  MarkOutcome outcome;
  Delay markToSetting;
};

MarkTaken TakeMark(CallContext& program, DecodedSignal& signal, bool zeroSeconds) {
  if (!zeroSeconds) return MarkTaken{ReadOnTimeMark(program, program.replyText), Delay::zero()};
  const CountdownResult countdown = CountdownToMinute(program, signal);
  return MarkTaken{countdown.mark, countdown.markToMinute};
}

// Whoever is waiting for the set time, the set time runs from the moment
// the mark's carriage return arrived, however late the program got to it.
Delay SinceMarkMoment(CallContext& program, const MarkTaken& mark) {
  return program.platform.serial.LastReadAge() - mark.markToSetting;
}

void ReportTimes(CallContext& program) {
  TextScreen& screen = program.screen;
  const DecodedSignal& s = program.signal;
  screen.PrintLine("");
  if (program.platform.serial.IsOpen() && CharsWaiting(program) >= 1) AwaitModemData(program);
  screen.PrintLine("Computer time was:       " + s.computerTimeBefore);
  screen.PrintLine("Adjusted USNO time is:   " + SetTimeText(s));
  screen.PrintLine("Computer Time set to:    " + SetTimeText(s));
  screen.PrintLine("");
}

void ReportDates(CallContext& program) {
  TextScreen& screen = program.screen;
  const DecodedSignal& s = program.signal;
  program.SetColour(program.colours.highlightColour);
  screen.PrintLine("Days & Dates Adjusted to Local Time");
  program.SetColour(program.colours.normalColour);
  screen.PrintLine("");
  screen.PrintLine("Modified Julian Date is:" + NumberText(std::lround(s.mjd)));
  screen.PrintLine("Day of this year is:    " + NumberText(s.dayOfYear));
  screen.PrintLine("Computer Date was:    " + DateText(program));
  screen.PrintLine("Adjusted USN Date is: " + SetDateText(s));
}

// The data was good but the system would not let the program set the
// clock: no dump, and no repeat, which would be refused the same way.
EntryPoint NotPermitted(CallContext& program) {
  program.screen.PrintLine(std::string(kNotPermittedLine));
  program.SetColour(program.colours.normalColour);
  program.state.redialsLeft = 0;
  return FinishTimeCall(program);
}

}  // namespace

EntryPoint SetClockFromSignal(CallContext& program) {
  program.step = kDecodingStep;
  program.clockSetThisCall = false;
  DecodedSignal& s = program.signal;
  const SettingsRecord& settings = program.settings;
  if (DecodeTimeSignal(s.timeSignalLine, settings.zoneOffset, settings.countdownDelay, s) !=
      SignalCheck::kAccepted) {
    return FormulationFailure(program);
  }
  const MarkTaken mark = TakeMark(program, s, ZeroSecondsMode(settings.countdownDelay));
  if (mark.outcome == MarkOutcome::kStopped) return StoppedByUser(program);
  if (mark.outcome == MarkOutcome::kMissing) return FinishFailedCall(program, kNoTimeSignal);
  // The lines behind it are still coming: wait for one that is current.
  if (mark.outcome == MarkOutcome::kStale) return EntryPoint::TimeCallDialogue;
  const ClockSetResult time =
      SetDosTime(program, FieldNumber(s.hourText), FieldNumber(s.minuteText),
                 FieldNumber(s.secondText), 0, SinceMarkMoment(program, mark));
  if (time != ClockSetResult::Accepted) return FormulationFailure(program, time);
  const LocalDateResult date = DeriveLocalDate(settings.zoneOffset, s);
  program.step = date.step;
  if (date.check != DateCheck::kAccepted) return FormulationFailure(program);
  program.step = kMonthTableStep;
  ReportTimes(program);
  ReportDates(program);
  const ClockSetResult day = SetDosDate(program, s.localYear, s.localMonth, s.localDay);
  if (day != ClockSetResult::Accepted) return FormulationFailure(program, day);
  program.screen.PrintLine("Computer date set to: " + SetDateText(s));
  program.screen.Beep();
  program.state.redialsLeft = 0;
  program.clockSetThisCall = true;
  return FinishTimeCall(program);
}

EntryPoint FormulationFailure(CallContext& program, ClockSetResult refusal) {
  program.step = kMonthTableStep;
  TextScreen& screen = program.screen;
  const DecodedSignal& s = program.signal;
  program.SetColour(program.colours.highlightColour);
  if (refusal == ClockSetResult::NotPermitted) return NotPermitted(program);
  screen.PrintLine("Hours = " + s.hourText);
  screen.PrintLine("Mins  = " + s.minuteText);
  screen.PrintLine("Secs  = " + s.secondText);
  screen.PrintLine("Day   = " + NumberText(s.localDay));
  screen.PrintLine("Year  = " + NumberText(s.localYear));
  screen.PrintLine("Month = " + NumberText(s.localMonth));
  screen.PrintLine("Time or Date Formulation Failed due to incorrect data");
  program.SetColour(program.colours.normalColour);
  return FinishTimeCall(program);
}

}  // namespace horodial
