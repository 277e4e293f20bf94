#include "call/clock_setting.h"

#include <string>

#include "base/ascii_text.h"
#include "base/redial_counter.h"
#include "base/step_scope.h"
#include "call/call_context.h"
#include "call/call_ends.h"
#include "call/clock_report.h"
#include "call/countdown.h"
#include "call/step_check.h"
#include "clock/calendar.h"
#include "clock/dos_clock_services.h"
#include "clock/time_signal.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "screen/showing.h"

namespace horodial {

namespace {

// How far the computer's clock is behind the service, as the sample
// measured it, with the telephone path's delay added.
Delay SampleOffset(const CallContext& program) {
  return program.sample->Offset() + program.lineDelayUse.added;
}

// The ACTS advance used, on the screen's next row and in the log.
void ReportAdvance(CallContext& program) {
  const std::string text = LineDelayText(program.lineDelayUse);
  if (text.empty()) return;
  program.screen.PrintLine(text);
  LogEvent(program, text);
}

// What the modem says meanwhile is dropped first (after the countdown the
// line is already closed).
void DropWaiting(CallContext& program) {
  if (program.platform.serial.IsOpen() && CharsWaiting(program) >= 1) AwaitModemData(program);
}

// The data was good but the system would not let the program set the
// clock: no dump, and no repeat, which would be refused the same way.
EntryPoint NotPermitted(CallContext& program) {
  LogEvent(program, "clock not set: that needs the CAP_SYS_TIME privilege");
  program.SetColour(program.colours.highlightColour);
  program.screen.PrintLine(std::string(kNotPermittedLine));
  program.SetColour(program.colours.normalColour);
  EndRedials(program.mode);
  return FinishTimeCall(program);
}

// Query mode: how far the computer's clock is from the service's time, with
// nothing set.
EntryPoint ReportOffset(CallContext& program) {
  const DecodedSignal& s = program.signal;
  const Delay offset = SampleOffset(program);
  program.screen.PrintLine("");
  DropWaiting(program);
  WriteQueryRows(program.screen, s, offset);
  LogEvent(program, "offset " + SignedSecondsText(offset) + ", not set");
  ReportAdvance(program);
  WriteDateRows(program.screen, program.colours, s, DateText(program));
  program.callSucceeded = true;
  EndRedials(program.mode);
  return FinishTimeCall(program);
}

// The report up to its last row, which says what the setting did.
void ReportBeforeTheStep(CallContext& program, const std::string& dateBefore) {
  const DecodedSignal& s = program.signal;
  program.screen.PrintLine("");
  DropWaiting(program);
  WriteTimeRows(program.screen, s);
  WriteDateRows(program.screen, program.colours, s, dateBefore);
  program.screen.PrintLine("Computer date set to: " + SetDateText(s));
}

// A call from the menu shows the report first and asks before a large
// step; otherwise the report follows the setting.
EntryPoint StepAndReport(CallContext& program, Delay offset) {
  const std::string dateBefore = DateText(program);
  program.clockMoved = Delay::zero();
  const bool asked =
      program.mode.autoMode == kFalse && StepTooLarge(program.options.bounds, offset);
  if (asked) {
    ReportBeforeTheStep(program, dateBefore);
    if (!LargeStepAllowed(program, offset)) return StepRefusedByUser(program, offset);
  }
  const ClockSetResult set = StepClock(program, offset);
  if (set != ClockSetResult::Accepted) return FormulationFailure(program, set);
  if (!asked) ReportBeforeTheStep(program, dateBefore);
  program.screen.PrintLine(std::string(kClockMovedLabel) + SignedSecondsText(program.clockMoved));
  LogEvent(program, "clock stepped by " + SignedSecondsText(program.clockMoved));
  ReportAdvance(program);
  program.screen.Beep();
  EndRedials(program.mode);
  program.callSucceeded = true;
  return FinishTimeCall(program);
}

// The decoded time as the clock would take it.
bool ClockTakesTime(const DecodedSignal& s) {
  return TimeAccepted(FieldNumber(s.hourText), FieldNumber(s.minuteText), FieldNumber(s.secondText),
                      0);
}

}  // namespace

EntryPoint SetClockFromSignal(CallContext& program) {
  StepScope scope(program.step, kDecodingStep);
  program.callSucceeded = false;
  DecodedSignal& s = program.signal;
  const SettingsRecord& settings = program.settings;
  LogTimeSignalLine(program);
  if (DecodeTimeSignal(s.timeSignalLine, settings.zoneOffset, settings.countdownDelay, s) !=
          SignalCheck::kAccepted ||
      !ClockTakesTime(s)) {
    return FormulationFailure(program);
  }
  const LocalDateResult date = DeriveLocalDate(settings.zoneOffset, s);
  StepScope dated(program.step, date.step);
  if (date.check != DateCheck::kAccepted || !DateAccepted(s.localYear, s.localMonth, s.localDay)) {
    return FormulationFailure(program);
  }
  StepScope monthTable(program.step, kMonthTableStep);
  const Delay offset = SampleOffset(program);
  if (const auto refused = BoundsRefusal(program, offset)) return *refused;
  if (ZeroSecondsMode(settings.countdownDelay)) CountdownToMinute(program, s);
  if (program.options.query) return ReportOffset(program);
  return StepAndReport(program, offset);
}

void LogTimeSignalLine(CallContext& program) {
  const std::string& line = program.signal.timeSignalLine;
  LogEvent(program, "time-signal line: " + line.substr(0, line.find('\r')));
}

EntryPoint FormulationFailure(CallContext& program, ClockSetResult refusal) {
  StepScope scope(program.step, kMonthTableStep);
  if (refusal == ClockSetResult::NotPermitted) return NotPermitted(program);
  LogEvent(program, "clock not set: Time or Date Formulation Failed due to incorrect data");
  WriteDump(program.screen, program.colours, program.signal);
  return FinishTimeCall(program);
}

}  // namespace horodial
