#pragma once
// The manual terminal's state, kept for the whole run: the capture buffer
// and the terminal cursor; and the part of a run the terminal works with.

#include <cstdint>
#include <string>
#include <vector>

#include "modem/line_state.h"

namespace horodial {

inline constexpr std::int16_t kCaptureCapacity = 1000;

struct TerminalState {
  // Entry i - 1 holds the i-th captured line with its CR LF; only the first
  // captureLines entries count.
  std::vector<std::string> captureBuffer = std::vector<std::string>(kCaptureCapacity);
  // What was captured since the last carriage return; only a carriage
  // return empties it, so it runs on from one use of the terminal to the next.
  std::string capturePartial;
  // 0 until the terminal first sets them (row 24, column 1 then).
  std::int16_t terminalRow = 0;
  std::int16_t terminalColumn = 0;
  // Received lines go to the capture buffer; the lines it holds.
  Flag captureOn = kFalse;
  std::int16_t captureLines = 0;
};

// What the terminal works with: the line and everything below it, and the
// terminal's own state.
struct TerminalRun {
  Console& console;
  SettingsState& settings;
  LineState& line;
  TerminalState& terminal;

  operator Console&() const { return console; }
  operator SettingsRun() const { return {console, settings}; }
  operator LineRun() const { return {console, settings, line}; }
};

}  // namespace horodial
