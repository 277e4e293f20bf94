/*
 * Brackets each clock reading between two readings of the age and keeps the narrowest pair,
 * stopping early once one is close enough.
 */
#include "modem/arrival_stamp.h"

#include <chrono>

namespace horodial {

namespace {

// A pair this close is as good as one reading.
constexpr Delay kCloseEnough = std::chrono::microseconds(50);
constexpr int kTries = 4;

}  // namespace

UtcInstant ArrivalOnTheClock(const std::function<Delay()>& age,
                             const std::function<UtcInstant()>& clockNow) {
  UtcInstant best{};
  Delay bestGap = Delay::max();
  for (int i = 0; i < kTries && bestGap > kCloseEnough; ++i) {
    const Delay before = age();
    const UtcInstant now = clockNow();
    const Delay after = age();
    const Delay gap = after - before;
    if (gap < bestGap) {
      bestGap = gap;
      // The clock reading is matched to the pair's middle: ages of 10 and 14 ms put the arrival 12
      // ms before now.
      best = now - (before + gap / 2);
    }
  }
  return best;
}

}  // namespace horodial
