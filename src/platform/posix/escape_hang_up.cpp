#include "platform/posix/escape_hang_up.h"

#include <poll.h>

#include <string_view>

#include "platform/posix/input_wait.h"
#include "platform/posix/serial_output_drain.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

using SteadyClock = std::chrono::steady_clock;

void SleepThrough(Delay period) {
  const SteadyClock::time_point end = SteadyClock::now() + period;
  for (Delay left = period; left > Delay::zero(); left = end - SteadyClock::now()) {
    ::poll(nullptr, 0, PollTimeoutMs(left));
  }
}

void SendAndDrain(int fd, std::string_view text, Delay limit) {
  WriteAll(fd, text.data(), text.size());
  DrainOutput([fd] { return QueuedOutput(fd); }, limit);
}

}  // namespace

void EscapeAndHangUp(int fd, Delay guard, Delay drain) {
  SleepThrough(guard);
  SendAndDrain(fd, "+++", drain);
  SleepThrough(guard);
  SendAndDrain(fd, "ATH\r", drain);
}

}  // namespace horodial::posix
