#pragma once
// Zero-seconds mode: after the on-time mark, the line is closed and the
// seconds to the next whole minute are counted down on the screen.

#include <string>

#include "clock/decoded_signal.h"

namespace horodial {

struct Program;

// The seconds left as "##.#": a blank for a leading zero, one decimal.
std::string CountdownText(double seconds);

// Reads the mark, closes the line, counts down; leaves secondText "00" and
// the hour and minute texts two characters long.
void CountdownToMinute(Program& program, DecodedSignal& signal);

}  // namespace horodial
