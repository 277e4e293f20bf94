#include "platform/posix/headless_terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "base/ascii_text.h"
#include "base/cp437_glyphs.h"
#include "base/visible_text.h"
#include "platform/posix/frame_replay.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

// Code page 437's shades, blocks and box-drawing characters, its filled
// square and the symbols of its control range: what the screens draw with,
// never what they say.
bool IsDrawingCode(std::uint8_t code) {
  return (code >= 0xB0 && code <= 0xDF) || code == 0xFE || (code >= 0x01 && code < 0x20) ||
         code == 0x7F;
}

// The title's art and the frames are drawing; a row with any of it is left
// out whole, as the text inside a frame belongs to the drawing. Blank rows
// say nothing either.
bool IsTextRow(const std::string& row) {
  if (row.find_first_not_of(' ') == std::string::npos) return false;
  return std::none_of(row.begin(), row.end(),
                      [](char c) { return IsDrawingCode(static_cast<std::uint8_t>(c)); });
}

}  // namespace

std::string RowAsUtf8Line(const std::string& row) {
  std::string line;
  for (char c : row) AppendUtf8(line, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  line += '\n';
  return line;
}

bool HaveTerminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

HeadlessTerminal::HeadlessTerminal(int outputFd, bool verbose)
    : outputFd_(outputFd), verbose_(verbose) {}

std::string IsoUtcText(std::chrono::system_clock::time_point when) {
  namespace chr = std::chrono;
  const auto millis = chr::floor<chr::milliseconds>(when);
  const auto day = chr::floor<chr::days>(millis);
  const chr::year_month_day date{day};
  const chr::hh_mm_ss<chr::milliseconds> time{millis - day};
  return ZeroPadded(static_cast<int>(date.year()), 4) + "-" +
         ZeroPadded(static_cast<unsigned>(date.month()), 2) + "-" +
         ZeroPadded(static_cast<unsigned>(date.day()), 2) + "T" +
         ZeroPadded(time.hours().count(), 2) + ":" + ZeroPadded(time.minutes().count(), 2) + ":" +
         ZeroPadded(time.seconds().count(), 2) + "." + ZeroPadded(time.subseconds().count(), 3) +
         "Z";
}

// An event may carry text from outside (the settings' dial string, a
// path): its control characters are shown, never sent to the log's reader.
void HeadlessTerminal::LogEvent(std::string_view event) {
  Emit(IsoUtcText(stampClock_()) + " " + VisibleText(event) + "\n");
}

std::string HeadlessTerminal::ScreenSummary() const {
  std::string summary;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto ch = last_.At(row, column).ch;
      text += ch >= 32 && ch < 127 ? static_cast<char>(ch) : ' ';
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    summary += (summary.empty() ? "" : " / ") + text;
  }
  return summary;
}

void HeadlessTerminal::WriteCompletedRows(const std::vector<std::string>& rows) {
  if (!verbose_) return;
  std::string text;
  for (const std::string& row : rows) {
    if (IsTextRow(row)) text += RowAsUtf8Line(row);
  }
  Emit(text);
}

// Output that could not be written loses the rest; the run goes on.
void HeadlessTerminal::Emit(const std::string& text) {
  if (outputStopped_) return;
  const int error = WriteAll(outputFd_, text.data(), text.size());
  if (error == 0) return;
  outputStopped_ = true;
  if (error != EPIPE) outputError_ = error < 0 ? EIO : error;
}

void HeadlessWaiter::Wait(Delay maxDelay, WakeOn wakeOn) {
  signals_.EndIfSignalled();
  if (wakeOn == WakeOn::Keys) throw NoKeyCanCome{};
  if (wakeOn == WakeOn::KeysOrDeadline) return Sleep(maxDelay);
  const Delay arrival = line_.NextArrivalIn();
  if (arrival <= Delay::zero()) return;
  // The signal wake-up stands in for the terminal: nothing else to read.
  WaitForInput(signals_.WakeFd(), signals_.WakeFd(), std::min(maxDelay, arrival), line_.PollFd());
  signals_.EndIfSignalled();
}

void HeadlessWaiter::Sleep(Delay delay) {
  const auto deadline = std::chrono::steady_clock::now() + delay;
  for (;;) {
    signals_.EndIfSignalled();
    const Delay left = deadline - std::chrono::steady_clock::now();
    if (left <= Delay::zero()) return;
    WaitForInput(signals_.WakeFd(), signals_.WakeFd(), left);
  }
}

}  // namespace horodial::posix
