#include "pty_delivery.h"

namespace horodial::pty_peer {

void PtyDelivery::Queue(Delay at, char ch) {
  Pending pending{at, ch};
  Recognise(pending);
  queue_.push_back(pending);
}

// A "*" after a time-signal line is a mark of it; a line that is neither
// (a sign-on, a goodbye) ends the time-signal line's marks.
void PtyDelivery::Recognise(Pending& pending) {
  if (pending.ch == '*' && signal_) {
    pending.mark = static_cast<int>(marks_.size());
    marks_.push_back(MarkRecord{*signal_, hostStart_ + pending.at, std::nullopt});
  }
  if (pending.ch != '\r' && pending.ch != '\n') {
    line_ += pending.ch;
    return;
  }
  if (line_.empty()) return;
  if (const auto announced = AnnouncedSecond(line_)) {
    signal_ = announced;
  } else if (line_.find('*') == std::string::npos) {
    signal_.reset();
  }
  line_.clear();
}

std::optional<Delay> PtyDelivery::NextAt() const {
  if (holdUntil_) return holdUntil_;
  if (queue_.empty()) return std::nullopt;
  return queue_.front().at;
}

bool PtyDelivery::Joined(const Pending& pending) const {
  return pending.mark >= 0 && habits_.joinedMark == marks_[pending.mark].announced;
}

// How many characters from the front go in this write: those due, up to a
// hold-back's first; at the hold-back's end all that fell due meanwhile;
// and the line end of a joined mark with its asterisk.
std::size_t PtyDelivery::DueCount(Delay now) {
  if (holdUntil_ && now < *holdUntil_) return 0;
  holdUntil_.reset();
  std::size_t count = 0;
  while (count < queue_.size() && queue_[count].at <= now) {
    const Pending& pending = queue_[count];
    if (pending.mark >= 0 && !heldBack_ && habits_.holdBackFromMark == pending.mark) {
      heldBack_ = true;
      holdUntil_ = pending.at + kHoldBack;
      return count;
    }
    ++count;
    if (Joined(pending)) {
      while (count < queue_.size() && queue_[count - 1].ch != '\n') ++count;
    }
  }
  return count;
}

bool PtyDelivery::WriteDue(Delay now, const Writer& write) {
  const std::size_t count = DueCount(now);
  if (count == 0) return true;
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += queue_[i].ch;
  const std::size_t written = write(bytes);
  const WallTime at = WallClock::now();
  for (std::size_t i = 0; i < written; ++i) {
    if (queue_[i].mark >= 0) marks_[queue_[i].mark].written = at;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(written));
  return written == count;
}

}  // namespace horodial::pty_peer
