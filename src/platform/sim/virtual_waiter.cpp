#include "platform/sim/virtual_waiter.h"

#include <algorithm>

namespace horodial::sim {

void VirtualWaiter::Wait(Delay maxDelay) {
  const Delay step = std::min(maxDelay, keyboard_.NextKeyIn());
  const bool idle = step == kNoDeadline;
  if (observer_ != nullptr) observer_->OnWait(idle);
  if (keyboard_.KeyReady()) return;
  const Delay next = std::min(maxDelay, keyboard_.NextKeyIn());
  if (next == kNoDeadline) throw SimulationStopped{};
  time_.Advance(next);
}

}  // namespace horodial::sim
