#include "clock/time_sample.h"

#include <algorithm>

namespace horodial {

namespace {

// Characters that go through a FIFO or a USB adapter arrive in handfuls,
// so a line may seem quicker than it was; never twice as quick.
constexpr int kSpeedSlack = 2;
constexpr Delay kLineToMark = std::chrono::seconds(1);

Delay OffsetOf(const MarkReading& mark) { return mark.announced - mark.asterisk; }

// How many of the newest marks, counted back from the newest, have offsets
// within the agreement band of each other.
int AgreeingAtTheEnd(const std::vector<MarkReading>& marks) {
  Delay low = OffsetOf(marks.back());
  Delay high = low;
  int count = 0;
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    low = std::min(low, OffsetOf(*it));
    high = std::max(high, OffsetOf(*it));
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
  const int agreeing = std::min(AgreeingAtTheEnd(marks_), needed_);
  mostAgreeing_ = std::max(mostAgreeing_, agreeing);
  if (agreeing < needed_) return std::nullopt;
  std::vector<MarkReading> last(marks_.end() - needed_, marks_.end());
  std::sort(last.begin(), last.end(),
            [](const MarkReading& a, const MarkReading& b) { return OffsetOf(a) < OffsetOf(b); });
  const MarkReading& median = last[last.size() / 2];
  return TimeSample{median.announced, median.asterisk};
}

}  // namespace horodial
