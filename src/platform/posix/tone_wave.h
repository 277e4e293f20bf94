#pragma once
// Square-wave samples for the sound card.

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace horodial::posix {

// Signed 16-bit mono samples of a square wave that starts high: the first
// half of every period at +amplitude, the second at -amplitude. Empty for a
// frequency that is not positive or lies above half the sample rate, a
// length that is not positive, or a rate that is not positive. The amplitude
// is limited to 0..32767.
std::vector<std::int16_t> SquareWave(double frequencyHz, Delay length, int sampleRate,
                                     int amplitude);

}  // namespace horodial::posix
