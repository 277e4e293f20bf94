#include "clock/time_sample.h"

#include <algorithm>
#include <numeric>

namespace horodial {

namespace {

// Characters that go through a FIFO or a USB adapter arrive in handfuls,
// so a line may seem quicker than it was; never twice as quick.
constexpr int kSpeedSlack = 2;
constexpr Delay kLineToMark = std::chrono::seconds(1);

Delay OffsetOf(const MarkReading& mark) { return mark.announced - mark.asterisk; }

// How many of the newest offsets, counted back from the newest, lie within
// the agreement band of each other.
int AgreeingAtTheEnd(const std::vector<Delay>& offsets) {
  Delay low = offsets.back();
  Delay high = offsets.back();
  int count = 0;
  for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
    low = std::min(low, *it);
    high = std::max(high, *it);
    if (high - low > kMarkAgreement) break;
    ++count;
  }
  return count;
}

}  // namespace

MarkCheck CheckMark(const MarkReading& mark) {
  const Delay span = mark.asterisk - mark.lineStart;
  if (span * kSpeedSlack < mark.charsBefore * kCharTime) return MarkCheck::kTooFast;
  if (span > kLineToMark) return MarkCheck::kTooLate;
  return MarkCheck::kPlausible;
}

std::optional<TimeSample> MarkSampler::Add(const MarkReading& mark) {
  marks_.push_back(mark);
  recent_.push_back(OffsetOf(mark));
  const int agreeing = std::min(AgreeingAtTheEnd(recent_), needed_);
  mostAgreeing_ = std::max(mostAgreeing_, agreeing);
  if (agreeing < needed_) return std::nullopt;
  std::vector<std::size_t> order(static_cast<std::size_t>(needed_));
  std::iota(order.begin(), order.end(), marks_.size() - order.size());
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return recent_[a] < recent_[b]; });
  const MarkReading& median = marks_[order[order.size() / 2]];
  return TimeSample{median.announced, median.asterisk};
}

}  // namespace horodial
