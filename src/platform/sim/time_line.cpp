#include "platform/sim/time_line.h"

#include <string>

#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/time_line_faults.h"
#include "platform/sim/time_line_text.h"
#include "platform/sim/time_service_timing.h"

namespace horodial::sim {

namespace {

namespace chr = std::chrono;

// One second of the endless line: 120 characters, none of them a line end.
constexpr std::string_view kEndlessSecond =
    "noise on the line, no line end. noise on the line, no line end. "
    "noise on the line, no line end. noise on the line, no li";
static_assert(kEndlessSecond.size() == 120);

// The text of one second, and how many of its characters have arrived when
// the mark's carriage return has (counted as if the mark were there when
// the no-mark fault leaves it out).
struct Burst {
  std::string text;
  std::int64_t onTimeChars;
};

Burst BurstFor(chr::sys_seconds second, int index, FaultSet faults) {
  const std::string line = FaultyTimeSignal(TimeSignalText(second), index, faults) + "\r\n";
  constexpr std::int64_t kThroughAsterisk = 1;
  const std::string mark = faults.Has(SimFault::kNoMark) ? "" : std::string(kOnTimeMark);
  return Burst{line + mark, static_cast<std::int64_t>(line.size()) + kThroughAsterisk};
}

}  // namespace

TimeLine::TimeLine(const WorldUtc& utc, FaultSet faults, Delay connectedAt)
    : utc_(utc),
      faults_(faults),
      sender_(faults.Has(SimFault::kSilentService)),
      call_(sender_, faults, connectedAt, {kTimeLineSignOn, kTimeUp, kGoodbye}),
      signalsFrom_(connectedAt + kFirstSignalAfter),
      nextSecond_(chr::ceil<chr::seconds>(utc_.At(signalsFrom_))),
      queuedThrough_(connectedAt) {
  QueueSignalsThrough(connectedAt);
}

std::vector<TimedByte> TimeLine::SendUntil(Delay until) {
  QueueSignalsThrough(until);
  return sender_.TakeUntil(until);
}

void TimeLine::QueueSignalsThrough(Delay until) {
  while (!call_.Over() && queuedThrough_ <= until) QueueNextSignal();
}

// Each second's text is handed to the line as one run of characters, which
// the line carries back to back from an idle start (the run before ended
// long before): so its k-th character arrives exactly DurationOf(k) later.
void TimeLine::QueueNextSignal() {
  const chr::sys_seconds second = nextSecond_;
  nextSecond_ += chr::seconds{1};
  if (faults_.Has(SimFault::kEndlessLine)) {
    queuedThrough_ = utc_.WorldTimeAt(second);
    sender_.Queue(queuedThrough_, kEndlessSecond);
    return;
  }
  const Burst burst = BurstFor(second, index_, faults_);
  const Delay at = utc_.WorldTimeAt(second) - LineTiming::DurationOf(burst.onTimeChars);
  if (at < signalsFrom_ || !call_.Sends(at)) return;
  sender_.Queue(at, burst.text);
  queuedThrough_ = at;
  ++index_;
}

void TimeLine::Receive(std::uint8_t byte, Delay at) { call_.Received(byte, at); }

}  // namespace horodial::sim
