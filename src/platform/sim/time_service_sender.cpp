/*
 * Keeps one line's outgoing texts in time order and gives them out as they fall due. The hang-up
 * time cuts off both the look-ahead and the sending.
 */
#include "platform/sim/time_service_sender.h"

#include <algorithm>

#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/time_service_timing.h"

namespace horodial::sim {

void TimeServiceSender::Queue(Delay at, std::string_view text) {
  if (silent_ || text.empty()) return;
  // Searching for the first strictly later text puts equal times in the order they were queued.
  const auto later = std::upper_bound(queue_.begin(), queue_.end(), at,
                                      [](Delay t, const Text& queued) { return t < queued.at; });
  queue_.insert(later, Text{at, std::string(text)});
}

void TimeServiceSender::CancelAfter(Delay at) {
  while (!queue_.empty() && queue_.back().at > at) queue_.pop_back();
}

// Later texts go first, so that the goodbye ends the queue. A silent sender returns before the
// hang-up is set.
void TimeServiceSender::SayGoodbye(Delay at, std::string_view text) {
  if (silent_) return;
  CancelAfter(at);
  Queue(at, text);
  const auto length = static_cast<std::int64_t>(text.size());
  HangUpAt(at + LineTiming::DurationOf(length) + kAfterGoodbye);
}

void TimeServiceSender::HangUpAt(Delay at) { hangUp_ = std::min(at, hangUp_.value_or(at)); }

std::optional<Delay> TimeServiceSender::NextAt() const {
  if (queue_.empty() || !BeforeHangUp(queue_.front().at)) return std::nullopt;
  return queue_.front().at;
}

std::vector<TimedByte> TimeServiceSender::TakeUntil(Delay until) {
  std::vector<TimedByte> sent;
  while (!queue_.empty() && queue_.front().at <= until) {
    const Text& text = queue_.front();
    // A text due at or after the hang-up is still removed, but unsent.
    if (BeforeHangUp(text.at)) {
      for (char c : text.bytes) sent.push_back(TimedByte{text.at, static_cast<std::uint8_t>(c)});
    }
    queue_.pop_front();
  }
  return sent;
}

}  // namespace horodial::sim
