#pragma once
// When a character arrived, on the computer's clock. The port knows only
// how long ago it arrived, by a steady clock of its own, so two clocks are
// read one after the other; a pause between the readings (the process
// preempted on a loaded machine) would move the arrival by its length.

#include <functional>

#include "platform/platform.h"

namespace horodial {

// Reads the age on both sides of the computer's clock, a few times when
// the two readings of the age lie apart, and takes the closest pair: the
// arrival is then off by at most half of that pair's gap.
UtcInstant ArrivalOnTheClock(const std::function<Delay()>& age,
                             const std::function<UtcInstant()>& clockNow);

}  // namespace horodial
