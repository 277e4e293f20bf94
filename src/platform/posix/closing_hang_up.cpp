/*
 * Writes text and waits for it to drain, and pauses for a whole period.
 */
#include "platform/posix/closing_hang_up.h"

#include <poll.h>

#include "platform/posix/input_wait.h"
#include "platform/posix/serial_output_drain.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

void ClosingSteps::Pause(Delay delay) {
  using SteadyClock = std::chrono::steady_clock;
  const SteadyClock::time_point end = SteadyClock::now() + delay;
  // A signal makes poll return early, so the time left is worked out again from the fixed end.
  for (Delay left = delay; left > Delay::zero(); left = end - SteadyClock::now()) {
    ::poll(nullptr, 0, PollTimeoutMs(left));
  }
}

void ClosingSteps::Send(std::string_view text) {
  WriteAll(fd_, text.data(), text.size(), PollTimeoutMs(drain_));
  const int fd = fd_;
  DrainOutput([fd] { return QueuedOutput(fd); }, drain_);
}

}  // namespace horodial::posix
