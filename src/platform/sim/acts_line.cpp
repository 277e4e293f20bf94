#include "platform/sim/acts_line.h"

#include <algorithm>
#include <string>

#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/time_service_timing.h"

namespace horodial::sim {

namespace {

namespace chr = std::chrono;

constexpr std::size_t kMarksKept = 4;
constexpr std::size_t kEstimatesKept = 3;
// Two estimates this close make a measurement; one beyond the bound is no
// echo of a mark.
constexpr Delay kAgreement = chr::milliseconds(2);
constexpr Delay kMostOneWay = chr::milliseconds(500);

Delay Tenths(int tenthsMs) { return chr::microseconds(tenthsMs * 100); }

int TenthsOf(Delay delay) {
  return static_cast<int>(chr::round<chr::microseconds>(delay).count() + 50) / 100;
}

}  // namespace

ActsLine::ActsLine(const WorldUtc& utc, FaultSet faults, Delay connectedAt)
    : utc_(utc),
      faults_(faults),
      sender_(faults.Has(SimFault::kSilentService)),
      call_(sender_, faults, connectedAt, {kActsSignOn, kActsGoodbye, kActsGoodbye}),
      codesFrom_(connectedAt + kFirstSignalAfter),
      nextSecond_(chr::ceil<chr::seconds>(utc_.At(codesFrom_))),
      queuedThrough_(connectedAt) {
  if (faults.Has(SimFault::kLeapWarning)) state_.leapWarning = 1;
  if (faults.Has(SimFault::kUnhealthyService)) state_.health = 2;
  QueueCodesThrough(connectedAt);
}

std::vector<TimedByte> ActsLine::SendUntil(Delay until) {
  QueueCodesThrough(until);
  return sender_.TakeUntil(until);
}

void ActsLine::QueueCodesThrough(Delay until) {
  while (!call_.Over() && queuedThrough_ <= until) QueueNextCode();
}

// The code's characters go back to back from an idle start, so the mark,
// its last character but the line end, has left the service DurationOf(k)
// after the code was handed over.
void ActsLine::QueueNextCode() {
  const chr::sys_seconds second = nextSecond_;
  nextSecond_ += chr::seconds{1};
  const std::string text = ActsTimeCodeText(second, state_) + "\r\n";
  const auto throughMark = static_cast<std::int64_t>(text.size()) - 2;
  const Delay markEnd = utc_.WorldTimeAt(second) - Tenths(state_.advanceTenthsMs);
  const Delay at = markEnd - LineTiming::DurationOf(throughMark);
  if (at < codesFrom_ || !call_.Sends(at)) return;
  sender_.Queue(at, text);
  queuedThrough_ = at;
  markEnds_.push_back(markEnd);
  if (markEnds_.size() > kMarksKept) markEnds_.pop_front();
}

void ActsLine::Receive(std::uint8_t byte, Delay at) {
  if (byte == '*' || byte == '#') {
    // The echo of the latest mark to have left before it came back.
    const auto mark =
        std::find_if(markEnds_.rbegin(), markEnds_.rend(), [&](Delay end) { return end < at; });
    if (mark != markEnds_.rend() && !faults_.Has(SimFault::kNoLineMeasure)) Measured(at - *mark);
    return;
  }
  call_.Received(byte, at);
}

void ActsLine::Measured(Delay roundTrip) {
  const Delay oneWay = (roundTrip - LineTiming::DurationOf(1)) / 2;
  if (oneWay < Delay::zero() || oneWay > kMostOneWay) return;
  oneWayEstimates_.push_back(oneWay);
  if (oneWayEstimates_.size() > kEstimatesKept) oneWayEstimates_.pop_front();
  if (oneWayEstimates_.size() < 2) return;
  std::vector<Delay> sorted(oneWayEstimates_.begin(), oneWayEstimates_.end());
  std::sort(sorted.begin(), sorted.end());
  if (sorted.back() - sorted.front() > kAgreement) return;
  state_.advanceTenthsMs = TenthsOf(sorted[sorted.size() / 2]);
  state_.measured = true;
}

}  // namespace horodial::sim
