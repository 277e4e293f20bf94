#include "shaped_far_end.h"

#include <algorithm>
#include <utility>

#include "platform/sim/time_service_timing.h"

namespace horodial::pty_peer {

namespace {

// Longer than any line the service sends: characters that come without a
// line end (a line that streams noise) are passed on in runs of this many.
constexpr std::size_t kLongestLine = 64;

bool IsTimeSignal(const Arrivals& line) {
  std::string text;
  for (const ArrivingChar& c : line) text += c.ch;
  return text.find("UTC") != std::string::npos;
}

}  // namespace

std::vector<sim::TimedByte> ShapedFarEnd::SendUntil(Delay until) {
  for (const sim::TimedByte& byte : inner_->SendUntil(until)) Take(byte);
  std::vector<sim::TimedByte> sent;
  while (!out_.empty() && out_.front().at <= until) {
    sent.push_back(out_.front());
    out_.pop_front();
  }
  return sent;
}

std::optional<Delay> ShapedFarEnd::NextSendAt() const {
  std::optional<Delay> next = inner_->NextSendAt();
  if (!out_.empty()) Earliest(next, out_.front().at);
  return next;
}

std::optional<Delay> ShapedFarEnd::HangUpAt() const {
  const std::optional<Delay> inner = inner_->HangUpAt();
  if (!inner) return std::nullopt;
  return std::max(*inner, lastArrival_ + sim::kAfterGoodbye);
}

void ShapedFarEnd::Take(const sim::TimedByte& byte) {
  const char ch = static_cast<char>(byte.byte);
  current_.push_back(ArrivingChar{line_.Send(byte.at) + kPathDelay, ch});
  if (ch == '\n') {
    EndLine();
  } else if (current_.size() >= kLongestLine) {
    if (signal_) Emit(*std::exchange(signal_, std::nullopt));
    Emit(std::exchange(current_, {}));
  }
}

// A time-signal line waits for the line after it: a mark line makes the
// second whole.
void ShapedFarEnd::EndLine() {
  Arrivals line = std::exchange(current_, {});
  if (IsTimeSignal(line)) {
    if (signal_) Emit(*signal_);
    signal_ = garbled_ ? Garbled(std::move(line)) : std::move(line);
    return;
  }
  if (signal_ && line.front().ch == '*') {
    const bool habitual = !garbled_ && marks_ == habits_.habitMark;
    Emit(ShapeSecond(*signal_, line, habitual ? habits_.habit : MarkHabit::kNone));
    ++marks_;
    signal_.reset();
    return;
  }
  if (signal_) Emit(*signal_);
  signal_.reset();
  Emit(line);
}

// Characters that follow each other at the line's pace are handed over
// together, as the service hands over its texts, a character's time before
// the first of them is to arrive; so the modem passes each run on whole.
void ShapedFarEnd::Emit(const Arrivals& chars) {
  constexpr Delay kSlack = std::chrono::microseconds(1);
  std::optional<Delay> handed;
  std::optional<Delay> previous;
  for (const ArrivingChar& c : chars) {
    lastArrival_ = std::max(lastArrival_, c.at);
    if (!previous || c.at - *previous > kCharTime + kSlack) handed = c.at - kCharTime;
    previous = c.at;
    const sim::TimedByte byte{*handed, static_cast<std::uint8_t>(c.ch)};
    const auto later =
        std::upper_bound(out_.begin(), out_.end(), byte.at,
                         [](Delay at, const sim::TimedByte& queued) { return at < queued.at; });
    out_.insert(later, byte);
  }
}

}  // namespace horodial::pty_peer
