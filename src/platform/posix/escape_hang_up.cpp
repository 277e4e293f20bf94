/*
 * Runs the whole hang-up as one blocking sequence, in which each part sent is drained before the
 * wait for its answer begins. The caller supplies that wait.
 */
#include "platform/posix/escape_hang_up.h"

#include <poll.h>

#include <array>
#include <string_view>

#include "platform/posix/input_wait.h"
#include "platform/posix/serial_output_drain.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::array<ModemResult, 1> kEscapeAnswers{ModemResult::kOk};
constexpr std::array<ModemResult, 2> kHangUpAnswers{ModemResult::kOk, ModemResult::kNoCarrier};

// Sleeps again for the remainder when a signal ends poll early.
void SleepThrough(Delay period) {
  const SteadyClock::time_point end = SteadyClock::now() + period;
  for (Delay left = period; left > Delay::zero(); left = end - SteadyClock::now()) {
    ::poll(nullptr, 0, PollTimeoutMs(left));
  }
}

void SendAndDrain(int fd, std::string_view text, Delay limit) {
  WriteAll(fd, text.data(), text.size(), PollTimeoutMs(limit));
  DrainOutput([fd] { return QueuedOutput(fd); }, limit);
}

}  // namespace

bool EscapeAndHangUp(int fd, const EscapeTimings& timings, const AnswerWait& awaitAnswer) {
  SleepThrough(timings.guard);
  SendAndDrain(fd, "+++", timings.drain);
  // The modem answers only after a silence of its own, so the guard time is added: 1 s and 2 s
  // wait up to 3 s.
  if (!awaitAnswer(kEscapeAnswers, timings.guard + timings.escapeAnswer)) return false;
  SendAndDrain(fd, "ATH\r", timings.drain);
  return awaitAnswer(kHangUpAnswers, timings.hangUpAnswer);
}

}  // namespace horodial::posix
