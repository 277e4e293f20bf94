#pragma once
// The run as the manual terminal sees it: everything a call has, the
// capture buffer and the terminal cursor, all kept for the whole run.

#include <cstdint>
#include <string>
#include <vector>

#include "call/call_context.h"

namespace horodial {

inline constexpr std::int16_t kCaptureCapacity = 1000;

struct TerminalContext : CallContext {
  using CallContext::CallContext;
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

}  // namespace horodial
