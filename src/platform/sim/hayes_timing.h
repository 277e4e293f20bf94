#pragma once
// How long the emulated modem takes over things, from the end of the command
// line to the first character of its answer.

#include <chrono>

#include "platform/platform.h"

namespace horodial::sim {

// Most commands: shorter than one character on the line, so a program that
// sends lines back to back never finds the modem busy.
inline constexpr Delay kCommandDelay = std::chrono::milliseconds(5);
// Z: the modem resets itself.
inline constexpr Delay kResetDelay = std::chrono::milliseconds(100);
// D and A: going off hook and waiting for a carrier that never comes.
inline constexpr Delay kCallDelay = std::chrono::seconds(2);

}  // namespace horodial::sim
