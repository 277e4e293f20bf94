/*
 * DrainOutput sleeps in steps sized by SendingTime and asks for the queue's length again after
 * each, as the bytes may leave more slowly than reckoned.
 */
#include "platform/posix/serial_output_drain.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "platform/posix/input_wait.h"

namespace horodial::posix {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kBitsPerCharacter = 10;
constexpr int kBitsPerSecond = 1200;

}  // namespace

Delay SendingTime(int bytes) {
  // Multiplied before dividing, to keep the fraction: 12 bytes are 120 bits, and 120 s / 1200 is
  // 100 ms.
  return std::chrono::duration_cast<Delay>(std::chrono::seconds(bytes * kBitsPerCharacter)) /
         kBitsPerSecond;
}

void DrainOutput(const std::function<int()>& queuedBytes, Delay limit) {
  // One deadline for all rounds, so a queue that never shrinks still ends the loop.
  const SteadyClock::time_point deadline = SteadyClock::now() + limit;
  for (int queued = queuedBytes(); queued > 0; queued = queuedBytes()) {
    const Delay left = deadline - SteadyClock::now();
    if (left <= Delay::zero()) return;
    // A signal may cut the sleep short; the queue is asked again either way.
    ::poll(nullptr, 0, PollTimeoutMs(std::min(left, SendingTime(queued))));
  }
}

int QueuedOutput(int fd) {
  int queued = 0;
  return ::ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : 0;
}

}  // namespace horodial::posix
