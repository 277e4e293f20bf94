/*
 * Turns an accepted time-signal line into a set clock and a report on the screen.
 * SetClockFromSignal runs in one direction: decode, wait for the mark or the minute, set the time,
 * derive the local date, print the reports, set the date. The steps share their values through
 * program.signal, so each relies on the fields the earlier ones filled. A step that fails hands
 * over to FormulationFailure, and both ways out end in FinishTimeCall.
 */
#include "clock/clock_setting.h"

#include <cmath>
#include <string>

#include "app/program.h"
#include "clock/calendar.h"
#include "clock/call_ends.h"
#include "clock/countdown.h"
#include "clock/dos_clock_services.h"
#include "clock/time_signal.h"
#include "modem/reply_reader.h"
#include "modem/serial_line.h"

namespace horodial {

namespace {

constexpr std::int16_t kMarkSilence = 30;

std::string SetTimeText(const DecodedSignal& s) {
  return s.hourText + ":" + s.minuteText + ":" + s.secondText;
}

std::string SetDateText(const DecodedSignal& s) {
  return PaddedDigits(s.localMonth) + "-" + PaddedDigits(s.localDay) + "-" +
         std::to_string(s.localYear);
}

// The on-time mark: whatever the reader returns releases the setting.
void TakeOnTimeMark(Program& program) {
  std::string& mark = program.replyText;
  ProgramState& state = program.state;
  ReadModemReply(program, mark, kMarkSilence, state.redialsLeft, state.autoMode,
                 program.lineReceived);
  program.screen.PrintLine(mark);
}

void ReportTimes(Program& program) {
  TextScreen& screen = program.screen;
  const DecodedSignal& s = program.signal;
  screen.PrintLine("");
  // The port is asked for waiting characters only while it is open; zero-seconds mode has closed
  // the line before this report.
  if (program.platform.serial.IsOpen() && CharsWaiting(program) >= 1) AwaitModemData(program);
  screen.PrintLine("Computer time was:       " + s.computerTimeBefore);
  screen.PrintLine("Adjusted USNO time is:   " + SetTimeText(s));
  screen.PrintLine("Computer Time set to:    " + SetTimeText(s));
  screen.PrintLine("");
}

void ReportDates(Program& program) {
  TextScreen& screen = program.screen;
  const DecodedSignal& s = program.signal;
  program.SetColour(program.colours.highlightColour);
  screen.PrintLine("Days & Dates Adjusted to Local Time");
  program.SetColour(program.colours.normalColour);
  screen.PrintLine("");
  // DeriveLocalDate may have moved mjd and dayOfYear back a day, so both figures belong to the
  // local day, not the UTC day received.
  screen.PrintLine("Modified Julian Date is:" + NumberText(std::lround(s.mjd)));
  screen.PrintLine("Day of this year is:    " + NumberText(s.dayOfYear));
  // Has to print before SetDosDate runs: DateText reads the clock, and SetDosTime kept its local
  // date, so the old date still shows.
  screen.PrintLine("Computer Date was:    " + DateText(program));
  screen.PrintLine("Adjusted USN Date is: " + SetDateText(s));
}

}  // namespace

EntryPoint SetClockFromSignal(Program& program) {
  program.step = kDecodingStep;
  // Cleared first, so that the early returns below leave it false.
  program.clockSetThisCall = false;
  DecodedSignal& s = program.signal;
  const SettingsRecord& settings = program.settings;
  if (DecodeTimeSignal(s.timeSignalLine, settings.zoneOffset, settings.countdownDelay, s) !=
      SignalCheck::kAccepted) {
    return FormulationFailure(program);
  }
  const bool zeroSeconds = ZeroSecondsMode(settings.countdownDelay);
  // Has to finish before the texts are read for SetDosTime, because it leaves secondText as 00 for
  // the minute waited for.
  if (zeroSeconds) CountdownToMinute(program, s);
  if (!zeroSeconds) TakeOnTimeMark(program);
  // An hour text of 24 gets past the decoder's check but not past TimeAccepted, so it ends here as
  // Refused.
  const ClockSetResult time = SetDosTime(program, FieldNumber(s.hourText),
                                         FieldNumber(s.minuteText), FieldNumber(s.secondText), 0);
  if (time != ClockSetResult::Accepted) {
    return FormulationFailure(program, time == ClockSetResult::NotPermitted);
  }
  const LocalDateResult date = DeriveLocalDate(settings.zoneOffset, s);
  program.step = date.step;
  // The time of day is already set by now and stays set when the date fails.
  if (date.check != DateCheck::kAccepted) return FormulationFailure(program);
  program.step = kMonthTableStep;
  ReportTimes(program);
  ReportDates(program);
  const ClockSetResult day = SetDosDate(program, s.localYear, s.localMonth, s.localDay);
  if (day != ClockSetResult::Accepted) {
    return FormulationFailure(program, day == ClockSetResult::NotPermitted);
  }
  program.screen.PrintLine("Computer date set to: " + SetDateText(s));
  program.screen.Beep();
  // Reached only after both settings were accepted; FormulationFailure itself leaves this count as
  // it is.
  program.state.redialsLeft = 0;
  program.clockSetThisCall = true;
  return FinishTimeCall(program);
}

EntryPoint FormulationFailure(Program& program, bool notPermitted) {
  program.step = kMonthTableStep;
  TextScreen& screen = program.screen;
  const DecodedSignal& s = program.signal;
  program.SetColour(program.colours.highlightColour);
  screen.PrintLine("Hours = " + s.hourText);
  screen.PrintLine("Mins  = " + s.minuteText);
  screen.PrintLine("Secs  = " + s.secondText);
  screen.PrintLine("Day   = " + NumberText(s.localDay));
  screen.PrintLine("Year  = " + NumberText(s.localYear));
  screen.PrintLine("Month = " + NumberText(s.localMonth));
  screen.PrintLine("Time or Date Formulation Failed due to incorrect data");
  if (notPermitted) {
    screen.PrintLine("Clock not set: that needs the CAP_SYS_TIME privilege (the data was good)");
  }
  program.SetColour(program.colours.normalColour);
  return FinishTimeCall(program);
}

}  // namespace horodial
