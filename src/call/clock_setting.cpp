#include "call/clock_setting.h"

#include <string>

#include "base/ascii_text.h"
#include "base/redial_counter.h"
#include "base/step_scope.h"
#include "call/call_ends.h"
#include "call/call_state.h"
#include "call/clock_report.h"
#include "call/countdown.h"
#include "call/step_check.h"
#include "clock/calendar.h"
#include "clock/dos_clock_services.h"
#include "clock/time_signal.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"
#include "platform/serial_port.h"
#include "screen/showing.h"

namespace horodial {

namespace {

// How far the computer's clock is behind the service, as the sample
// measured it, with the telephone path's delay added.
Delay SampleOffset(const CallState& call) {
  return call.sample->Offset() + call.lineDelayUse.added;
}

// The ACTS advance used, on the screen's next row and in the log.
void ReportAdvance(CallRun run) {
  const std::string text = LineDelayText(run.call.lineDelayUse);
  if (text.empty()) return;
  run.console.screen.PrintLine(text);
  LogEvent(run, text);
}

// What the modem says meanwhile is dropped first (after the countdown the
// line is already closed).
void DropWaiting(CallRun run) {
  if (run.console.platform.serial.IsOpen() && CharsWaiting(run) >= 1) AwaitModemData(run);
}

// The data was good but the system would not let the program set the
// clock: no dump, and no repeat, which would be refused the same way.
EntryPoint NotPermitted(CallRun run) {
  LogEvent(run, "clock not set: that needs the CAP_SYS_TIME privilege");
  run.console.SetColour(run.console.colours.highlightColour);
  run.console.screen.PrintLine(std::string(kNotPermittedLine));
  run.console.SetColour(run.console.colours.normalColour);
  EndRedials(run.console.mode);
  return FinishTimeCall(run);
}

// Query mode: how far the computer's clock is from the service's time, with
// nothing set.
EntryPoint ReportOffset(CallRun run) {
  const DecodedSignal& s = run.call.signal;
  const Delay offset = SampleOffset(run.call);
  run.console.screen.PrintLine("");
  DropWaiting(run);
  WriteQueryRows(run.console.screen, s, offset);
  LogEvent(run, "offset " + SignedSecondsText(offset) + ", not set");
  ReportAdvance(run);
  WriteDateRows(run.console.screen, run.console.colours, s, DateText(run));
  run.call.callSucceeded = true;
  EndRedials(run.console.mode);
  return FinishTimeCall(run);
}

// The report up to its last row, which says what the setting did.
void ReportBeforeTheStep(CallRun run, const std::string& dateBefore) {
  const DecodedSignal& s = run.call.signal;
  run.console.screen.PrintLine("");
  DropWaiting(run);
  WriteTimeRows(run.console.screen, s);
  WriteDateRows(run.console.screen, run.console.colours, s, dateBefore);
  run.console.screen.PrintLine("Computer date set to: " + SetDateText(s));
}

// A call from the menu shows the report first and asks before a large
// step; otherwise the report follows the setting.
EntryPoint StepAndReport(CallRun run, Delay offset) {
  const std::string dateBefore = DateText(run);
  run.settings.clockMoved = Delay::zero();
  const bool asked =
      run.console.mode.autoMode == kFalse && StepTooLarge(run.call.options.bounds, offset);
  if (asked) {
    ReportBeforeTheStep(run, dateBefore);
    if (!LargeStepAllowed(run, offset)) return StepRefusedByUser(run, offset);
  }
  const ClockSetResult set = StepClock(run, offset);
  if (set != ClockSetResult::Accepted) return FormulationFailure(run, set);
  if (!asked) ReportBeforeTheStep(run, dateBefore);
  run.console.screen.PrintLine(std::string(kClockMovedLabel) +
                               SignedSecondsText(run.settings.clockMoved));
  LogEvent(run, "clock stepped by " + SignedSecondsText(run.settings.clockMoved));
  ReportAdvance(run);
  run.console.screen.Beep();
  EndRedials(run.console.mode);
  run.call.callSucceeded = true;
  return FinishTimeCall(run);
}

// The decoded time as the clock would take it.
bool ClockTakesTime(const DecodedSignal& s) {
  return TimeAccepted(FieldNumber(s.hourText), FieldNumber(s.minuteText), FieldNumber(s.secondText),
                      0);
}

}  // namespace

EntryPoint SetClockFromSignal(CallRun run) {
  StepScope scope(run.console.step, kDecodingStep);
  run.call.callSucceeded = false;
  DecodedSignal& s = run.call.signal;
  const SettingsRecord& settings = run.settings.record;
  LogTimeSignalLine(run);
  if (DecodeTimeSignal(s.timeSignalLine, settings.zoneOffset, settings.countdownDelay, s) !=
          SignalCheck::kAccepted ||
      !ClockTakesTime(s)) {
    return FormulationFailure(run);
  }
  const LocalDateResult date = DeriveLocalDate(settings.zoneOffset, s);
  StepScope dated(run.console.step, date.step);
  if (date.check != DateCheck::kAccepted || !DateAccepted(s.localYear, s.localMonth, s.localDay)) {
    return FormulationFailure(run);
  }
  StepScope monthTable(run.console.step, kMonthTableStep);
  const Delay offset = SampleOffset(run.call);
  if (const auto refused = BoundsRefusal(run, offset)) return *refused;
  if (ZeroSecondsMode(settings.countdownDelay)) CountdownToMinute(run, s);
  if (run.call.options.query) return ReportOffset(run);
  return StepAndReport(run, offset);
}

void LogTimeSignalLine(CallRun run) {
  const std::string& line = run.call.signal.timeSignalLine;
  LogEvent(run, "time-signal line: " + line.substr(0, line.find('\r')));
}

EntryPoint FormulationFailure(CallRun run, ClockSetResult refusal) {
  StepScope scope(run.console.step, kMonthTableStep);
  if (refusal == ClockSetResult::NotPermitted) return NotPermitted(run);
  LogEvent(run, "clock not set: Time or Date Formulation Failed due to incorrect data");
  WriteDump(run.console.screen, run.console.colours, run.call.signal);
  return FinishTimeCall(run);
}

}  // namespace horodial
