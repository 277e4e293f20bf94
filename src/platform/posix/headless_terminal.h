#pragma once
// The display and keyboard of a run without a terminal (from cron or a
// systemd timer): standard output is a log of the run's events, with (when
// verbose) the text rows the program completes as plain UTF-8 lines; no key
// ever arrives.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/posix/signal_guard.h"
#include "platform/serial_port.h"

namespace horodial::posix {

class HeadlessTerminal final : public Display, public Keyboard {
 public:
  // verbose: the rows of text the program completes go to the log as well;
  // blank rows and rows of drawing (the title's art, frames) do not.
  explicit HeadlessTerminal(int outputFd, bool verbose = false);
  void Show(const ScreenFrame& frame) override { last_ = frame; }
  void WriteCompletedRows(const std::vector<std::string>& rows) override;
  // A line of its own: the UTC time to the millisecond, then the event.
  void LogEvent(std::string_view event) override;
  // The time the lines are stamped with (the host's clock unless told).
  using StampClock = std::function<std::chrono::system_clock::time_point()>;
  void StampWith(StampClock clock) { stampClock_ = std::move(clock); }
  // Without a terminal there are no colours: a monochrome display.
  int ReadVideoMode() override { return 0x5007; }
  std::string PollKey() override { return ""; }
  void DiscardTypeAhead() override {}

  // The text on the last screen, row by row, without the frames and lines:
  // for the message that says why the run stopped.
  std::string ScreenSummary() const;
  // The errno of the write that lost the output, or 0. A reader that went
  // away (EPIPE) only stops the lines and counts as no error.
  int OutputError() const { return outputError_; }

 private:
  void Emit(const std::string& text);

  int outputFd_;
  bool verbose_;
  StampClock stampClock_ = [] { return std::chrono::system_clock::now(); };
  bool outputStopped_ = false;
  int outputError_ = 0;
  ScreenFrame last_;
};

// Waits on the line and the signal wake-up only. A wait that only a key
// could end can never end here: it throws NoKeyCanCome.
class HeadlessWaiter final : public Waiter {
 public:
  HeadlessWaiter(const SignalGuard& signals, SerialPort& line) : signals_(signals), line_(line) {}
  void Wait(Delay maxDelay, WakeOn wakeOn) override;
  void Sleep(Delay delay) override;

 private:
  const SignalGuard& signals_;
  SerialPort& line_;
};

// "2026-12-21T05:07:01.123Z".
std::string IsoUtcText(std::chrono::system_clock::time_point when);

// The line of a completed row: its glyphs in UTF-8, then a line feed.
std::string RowAsUtf8Line(const std::string& row);

// Whether this run has a terminal to draw on and read keys from.
bool HaveTerminal();

}  // namespace horodial::posix
