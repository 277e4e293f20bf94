#pragma once
// What the faults of the time-signal lines do to the line of one second.
// The first kFaultyLines lines of a call carry the line faults given
// (short-line, bad-chars, line-noise), one fault a line, taking turns; after
// them line noise garbles every kNoiseEvery-th line. The damage is always
// visible: a shorter line, or characters a clean line never holds.

#include <string>

#include "platform/sim/emulated_faults.h"

namespace horodial::sim {

inline constexpr int kFaultyLines = 5;
inline constexpr int kNoiseEvery = 4;

// `clean` is "MMMMM DDD HHMMSS UTC"; `index` counts the lines of the call
// from 0.
std::string FaultyTimeSignal(std::string clean, int index, FaultSet faults);

}  // namespace horodial::sim
