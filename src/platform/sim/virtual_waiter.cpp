#include "platform/sim/virtual_waiter.h"

#include <algorithm>

namespace horodial::sim {

void VirtualWaiter::Wait(Delay maxDelay) {
  for (;;) {
    const Delay next = std::min(maxDelay, keyboard_.NextKeyIn());
    if (observer_ != nullptr) observer_->OnWait(next == kNoDeadline);
    if (keyboard_.KeyReady()) return;
    const Delay step = std::min(maxDelay, keyboard_.NextKeyIn());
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
