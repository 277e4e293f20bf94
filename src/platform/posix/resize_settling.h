#pragma once
// When to repaint after the terminal has been resized. A window corner
// being dragged sends a burst of resizes; the repaint waits until none has
// come for a moment, so the burst costs one repaint, but for no longer
// than a limit after the first, so a long drag still shows now and then.

#include <chrono>
#include <optional>

namespace horodial::posix {

class ResizeSettling {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuiet{60};
  static constexpr std::chrono::milliseconds kLongest{500};

  // A resize was seen.
  void Note(Clock::time_point now);
  bool Waiting() const { return first_.has_value(); }
  // When the repaint is due, while a resize waits for one.
  std::optional<Clock::time_point> DueAt() const;
  // True once the repaint is due; the resizes are then forgotten.
  bool TakeDue(Clock::time_point now);

 private:
  std::optional<Clock::time_point> first_;  // the first resize not repainted yet
  Clock::time_point last_{};
};

}  // namespace horodial::posix
