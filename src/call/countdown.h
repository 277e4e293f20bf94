#pragma once
// Zero-seconds mode: after the on-time mark, the line is closed and the
// seconds to the next whole minute are counted down on the screen.

#include <string>

#include "clock/decoded_signal.h"

namespace horodial {

struct CallRun;

// The seconds left as "##.#": a blank for a leading zero, one decimal.
std::string CountdownText(double seconds);

// Right after the on-time mark: closes the line and counts down to the
// whole minute, leaving secondText "00" and the hour and minute texts two
// characters long.
void CountdownToMinute(CallRun run, DecodedSignal& signal);

}  // namespace horodial
