#include "platform/sim/virtual_waiter.h"

#include <algorithm>

namespace horodial::sim {

// The time until the next thing the wait is woken by.
Delay VirtualWaiter::NextEvent(Delay maxDelay, WakeOn wakeOn) {
  const bool line = wakeOn == WakeOn::KeysAndLine || wakeOn == WakeOn::Line;
  const Delay arrival = line ? serial_.NextArrivalIn() : kNoDeadline;
  const Delay key = wakeOn == WakeOn::Line ? kNoDeadline : keyboard_.NextKeyIn();
  return std::min({maxDelay, key, arrival});
}

void VirtualWaiter::Wait(Delay maxDelay, WakeOn wakeOn) {
  for (;;) {
    if (observer_ != nullptr) observer_->OnWait(NextEvent(maxDelay, wakeOn) == kNoDeadline);
    if (wakeOn != WakeOn::Line && keyboard_.KeyReady()) return;
    const Delay step = NextEvent(maxDelay, wakeOn);
    if (step != kNoDeadline) {
      time_.Advance(step);
      return;
    }
    // Nothing can happen without outside help: ask again, or give up.
    if (observer_ == nullptr) throw SimulationStopped{};
  }
}

void VirtualWaiter::Sleep(Delay delay) {
  if (observer_ != nullptr) observer_->OnWait(false);
  time_.Advance(delay);
}

}  // namespace horodial::sim
