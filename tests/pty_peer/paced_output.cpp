/*
 * Keeps a queue of characters with their due times: Send appends texts and TakeDue hands
 * characters out in order.
 */
#include "paced_output.h"

#include <algorithm>

namespace horodial::pty_peer {

WallTime PacedOutput::Send(std::string_view text, WallTime at, std::size_t tagIndex, int tag) {
  // A text asked for while another is queued starts one character time after that one's last
  // character.
  const WallTime start = last_ ? std::max(at, *last_ + kCharTime) : at;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const WallTime when = start + static_cast<long>(i) * kCharTime;
    queue_.push_back(PacedChar{when, text[i], i == tagIndex ? tag : -1, i == 0});
    last_ = when;
  }
  return start;
}

void PacedOutput::DropNotStarted() {
  // Characters ahead of the first text start belong to a text already under way and stay.
  const auto firstWhole =
      std::find_if(queue_.begin(), queue_.end(), [](const PacedChar& ch) { return ch.textStart; });
  queue_.erase(firstWhole, queue_.end());
  // Frees the time the dropped texts had reserved.
  last_ = queue_.empty() ? lastTaken_ : queue_.back().at;
}

std::optional<WallTime> PacedOutput::NextAt() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().at;
}

std::optional<PacedChar> PacedOutput::TakeDue(WallTime now) {
  if (queue_.empty() || queue_.front().at > now) return std::nullopt;
  const PacedChar ch = queue_.front();
  queue_.pop_front();
  lastTaken_ = ch.at;
  return ch;
}

}  // namespace horodial::pty_peer
