/*
 * Holds a zero-seconds call until the whole minute, redrawing the seconds left in one place on the
 * screen. The loop ends by the timeout's own clock, not by counting redraws, so a late wake-up
 * does not lengthen the wait.
 */
#include "call/countdown.h"

#include <cmath>
#include <cstdio>

#include "base/step_scope.h"
#include "call/call_state.h"
#include "clock/calendar.h"
#include "clock/time_signal.h"
#include "clock/timing.h"
#include "modem/serial_line.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

// The count is rewritten about as often as the clock of the original
// machine ticked, so the tenths run smoothly.
constexpr Delay kRedraw = std::chrono::milliseconds(50);

void PadToTwo(std::string& text) {
  if (text.size() < 2) text = "0" + text;
}

// With 0.30 s left this sleeps 50 ms, with 0.02 s only 20 ms, so the minute is not overslept. The
// floor of 100 microseconds keeps the sleep above zero at the very end.
Delay NextRedraw(double left) {
  const auto untilEnd = std::chrono::duration_cast<Delay>(std::chrono::duration<double>(left));
  return std::max(std::min(kRedraw, untilEnd), Delay(std::chrono::microseconds(100)));
}

}  // namespace

// Rounded before printing so that halves go up: 0.25 becomes " 0.3", where printf alone would give
// " 0.2".
std::string CountdownText(double seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%4.1f", std::round(seconds * 10.0) / 10.0);
  return text;
}

void CountdownToMinute(CallRun run, DecodedSignal& signal) {
  StepScope scope(run.console.step, kMinuteAdvanceStep);
  CloseLine(run);
  const std::int16_t length = CountdownLength(signal);
  const std::int32_t start = TimeoutStart(run, length);
  TextScreen& screen = run.console.screen;
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  PrintAt(screen, row, column, "Communications Line Disconnected");
  PrintAt(screen, row + 1, column, "Seconds to TIME-SET ");
  const int countRow = screen.CursorRow();
  const int countColumn = screen.CursorColumn();
  while (TimeoutRunning(start, length, SecondsNow(run))) {
    screen.MoveTo(countRow, countColumn);
    screen.Print(CountdownText(SecondsLeft(run, start, length)));
    SleepFor(run, NextRedraw(SecondsLeft(run, start, length)));
  }
  // The caller took the sample's offset before the countdown, so these texts change what is
  // reported, not how far the clock moves.
  signal.secondText = "00";
  PadToTwo(signal.hourText);
  PadToTwo(signal.minuteText);
}

}  // namespace horodial
