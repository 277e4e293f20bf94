#include "platform/sim/fast_waiter.h"

#include <algorithm>

namespace horodial::sim {

Delay FastWaiter::RealDelay(Delay worldDelay, int speed) {
  if (worldDelay == kNoDeadline || worldDelay <= Delay::zero()) return worldDelay;
  const auto count = worldDelay.count();
  return Delay(count / speed + (count % speed != 0 ? 1 : 0));
}

template <typename RealWait>
void FastWaiter::Paced(Delay worldDelay, RealWait wait) {
  if (worldDelay <= Delay::zero()) return wait(worldDelay);
  const Delay realDelay = RealDelay(worldDelay, world_.Speed());
  const Delay began = realTime_.Now();
  wait(realDelay);
  const Delay waited = realTime_.Now() - began;
  // A wait that lasted its whole delay ends at the world's deadline, late
  // as the real one may have woken; one woken early by a key moves the
  // world by what it waited.
  world_.Advance(waited >= realDelay ? worldDelay : waited * world_.Speed());
}

void FastWaiter::Wait(Delay maxDelay, WakeOn wakeOn) {
  // The next arrival is the world's too: the wait ends there.
  if (wakeOn == WakeOn::KeysAndLine || wakeOn == WakeOn::Line)
    maxDelay = std::min(maxDelay, line_.NextArrivalIn());
  Paced(maxDelay, [&](Delay realDelay) { real_.Wait(realDelay, wakeOn); });
}

void FastWaiter::Sleep(Delay delay) {
  Paced(delay, [&](Delay realDelay) { real_.Sleep(realDelay); });
}

}  // namespace horodial::sim
