#pragma once
// Zero-seconds mode: after the on-time mark, the line is closed and the
// seconds to the next whole minute are counted down on the screen.

#include <string>

#include "call/on_time_mark.h"
#include "clock/decoded_signal.h"
#include "platform/platform.h"

namespace horodial {

struct CallContext;

// The seconds left as "##.#": a blank for a leading zero, one decimal.
std::string CountdownText(double seconds);

struct CountdownResult {
  MarkOutcome mark;
  Delay markToMinute;  // from the mark to the whole minute counted down to
};

// Reads the mark; only when it is the mark, closes the line and counts
// down, leaving secondText "00" and the hour and minute texts two
// characters long. Otherwise the line stays open and nothing changes.
CountdownResult CountdownToMinute(CallContext& program, DecodedSignal& signal);

}  // namespace horodial
