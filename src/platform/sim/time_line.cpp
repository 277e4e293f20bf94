#include "platform/sim/time_line.h"

#include <string>

#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/time_line_faults.h"
#include "platform/sim/time_line_text.h"
#include "platform/sim/time_service_timing.h"

namespace horodial::sim {

namespace {

namespace chr = std::chrono;

constexpr std::uint8_t kEndOfTransmission = 4;

// The text of one second, and how many of its characters have arrived when
// the mark's carriage return has (counted as if the mark were there when
// the no-mark fault leaves it out).
struct Burst {
  std::string text;
  std::int64_t onTimeChars;
};

Burst BurstFor(chr::sys_seconds second, int index, FaultSet faults) {
  const std::string line = FaultyTimeSignal(TimeSignalText(second), index, faults) + "\r\n";
  const auto markToCarriageReturn = static_cast<std::int64_t>(kOnTimeMark.size()) - 1;
  const std::string mark = faults.Has(SimFault::kNoMark) ? "" : std::string(kOnTimeMark);
  return Burst{line + mark, static_cast<std::int64_t>(line.size()) + markToCarriageReturn};
}

}  // namespace

TimeLine::TimeLine(const WorldUtc& utc, FaultSet faults, Delay connectedAt)
    : utc_(utc), faults_(faults), sender_(faults.Has(SimFault::kSilentService)) {
  sender_.Queue(connectedAt + kSignOnDelay, kTimeLineSignOn);
  if (faults.Has(SimFault::kDroppedLine)) {
    sender_.HangUpAt(connectedAt + kDropAfter);
    return;
  }
  const Delay limit = connectedAt + kTimeCallLimit;
  QueueTimeSignals(connectedAt + kFirstSignalAfter, limit);
  sender_.SayGoodbye(limit, kTimeUp);
}

// Each second's text is handed to the line as one run of characters, which
// the line carries back to back from an idle start (the run before ended
// long before): so its k-th character arrives exactly DurationOf(k) later.
void TimeLine::QueueTimeSignals(Delay from, Delay until) {
  int index = 0;
  for (auto second = chr::ceil<chr::seconds>(utc_.At(from));; second += chr::seconds{1}) {
    const Burst burst = BurstFor(second, index, faults_);
    const Delay at = utc_.WorldTimeAt(second) - LineTiming::DurationOf(burst.onTimeChars);
    if (at < from) continue;
    if (at >= until) return;
    sender_.Queue(at, burst.text);
    ++index;
  }
}

void TimeLine::Receive(std::uint8_t byte, Delay at) {
  if (byte != kEndOfTransmission || closing_) return;
  closing_ = true;
  sender_.SayGoodbye(at + kReplyDelay, kGoodbye);
}

}  // namespace horodial::sim
