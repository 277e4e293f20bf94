#include "platform/sim/scaled_waiter.h"

#include <algorithm>

namespace horodial::sim {

Delay ScaledWaiter::RealDelay(Delay worldDelay, int speed) {
  if (worldDelay == kNoDeadline || worldDelay <= Delay::zero()) return worldDelay;
  const auto count = worldDelay.count();
  return Delay(count / speed + (count % speed != 0 ? 1 : 0));
}

void ScaledWaiter::Wait(Delay maxDelay, WakeOn wakeOn) {
  // The next arrival is the world's too: it bounds the wait before the
  // cut, so the real waiter's own bound by it never comes first.
  if (wakeOn == WakeOn::KeysAndLine) maxDelay = std::min(maxDelay, line_.NextArrivalIn());
  real_.Wait(RealDelay(maxDelay, speed_), wakeOn);
}

void ScaledWaiter::Sleep(Delay delay) { real_.Sleep(RealDelay(delay, speed_)); }

}  // namespace horodial::sim
