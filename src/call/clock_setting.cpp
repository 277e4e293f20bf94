#include "call/clock_setting.h"

#include <string>

#include "base/ascii_text.h"
#include "base/redial_counter.h"
#include "call/call_context.h"
#include "call/call_ends.h"
#include "call/clock_report.h"
#include "call/countdown.h"
#include "call/dialling.h"
#include "call/on_time_mark.h"
#include "clock/calendar.h"
#include "clock/dos_clock_services.h"
#include "clock/time_signal.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/showing.h"

namespace horodial {

namespace {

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
  return program.platform.serial.LastReadAge() - mark.markToSetting + program.options.lineDelay;
}

// The report up to the date rows; what the modem says meanwhile is dropped
// first (after the countdown the line is already closed).
void Report(CallContext& program) {
  program.screen.PrintLine("");
  if (program.platform.serial.IsOpen() && CharsWaiting(program) >= 1) AwaitModemData(program);
  WriteTimeRows(program.screen, program.signal);
  WriteDateRows(program.screen, program.colours, program.signal, DateText(program));
}

// The data was good but the system would not let the program set the
// clock: no dump, and no repeat, which would be refused the same way.
EntryPoint NotPermitted(CallContext& program) {
  LogEvent(program, "clock not set: that needs the CAP_SYS_TIME privilege");
  program.SetColour(program.colours.highlightColour);
  program.screen.PrintLine(std::string(kNotPermittedLine));
  program.SetColour(program.colours.normalColour);
  EndRedials(program.state);
  return FinishTimeCall(program);
}

// The service's time as of now: the announced local time and date plus the
// time since the mark.
UtcInstant ServiceInstant(CallContext& program, Delay sinceMark) {
  const DecodedSignal& s = program.signal;
  const DosTime time{FieldNumber(s.hourText), FieldNumber(s.minuteText), FieldNumber(s.secondText),
                     0};
  return InstantInStandard(program, s.localYear, s.localMonth, s.localDay, time) + sinceMark;
}

// Query mode: how far the computer's clock is from the service's time, with
// nothing set.
EntryPoint ReportOffset(CallContext& program, Delay sinceMark) {
  DecodedSignal& s = program.signal;
  const LocalDateResult date = DeriveLocalDate(program.settings.zoneOffset, s);
  program.step = date.step;
  if (date.check != DateCheck::kAccepted) return FormulationFailure(program);
  program.step = kMonthTableStep;
  const std::chrono::nanoseconds offset =
      ServiceInstant(program, sinceMark) - program.platform.clock.Now();
  program.screen.PrintLine("");
  if (program.platform.serial.IsOpen() && CharsWaiting(program) >= 1) AwaitModemData(program);
  WriteQueryRows(program.screen, s, offset);
  LogEvent(program, "offset " + SignedSecondsText(offset) + ", not set");
  WriteDateRows(program.screen, program.colours, s, DateText(program));
  program.callSucceeded = true;
  EndRedials(program.state);
  return FinishTimeCall(program);
}

}  // namespace

EntryPoint SetClockFromSignal(CallContext& program) {
  program.step = kDecodingStep;
  program.callSucceeded = false;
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
  if (program.options.query) return ReportOffset(program, SinceMarkMoment(program, mark));
  program.clockMoved = std::chrono::nanoseconds{0};
  const ClockSetResult time =
      SetDosTime(program, FieldNumber(s.hourText), FieldNumber(s.minuteText),
                 FieldNumber(s.secondText), 0, SinceMarkMoment(program, mark));
  if (time != ClockSetResult::Accepted) return FormulationFailure(program, time);
  const LocalDateResult date = DeriveLocalDate(settings.zoneOffset, s);
  program.step = date.step;
  if (date.check != DateCheck::kAccepted) return FormulationFailure(program);
  program.step = kMonthTableStep;
  Report(program);
  const ClockSetResult day = SetDosDate(program, s.localYear, s.localMonth, s.localDay);
  if (day != ClockSetResult::Accepted) return FormulationFailure(program, day);
  program.screen.PrintLine("Computer date set to: " + SetDateText(s));
  LogEvent(program, "clock stepped by " + SignedSecondsText(program.clockMoved));
  program.screen.Beep();
  EndRedials(program.state);
  program.callSucceeded = true;
  return FinishTimeCall(program);
}

EntryPoint FormulationFailure(CallContext& program, ClockSetResult refusal) {
  program.step = kMonthTableStep;
  if (refusal == ClockSetResult::NotPermitted) return NotPermitted(program);
  LogEvent(program, "clock not set: Time or Date Formulation Failed due to incorrect data");
  WriteDump(program.screen, program.colours, program.signal);
  return FinishTimeCall(program);
}

}  // namespace horodial
