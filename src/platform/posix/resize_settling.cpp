/*
 * Times the repaint from two moments, the first resize still waiting and the latest one.
 */
#include "platform/posix/resize_settling.h"

#include <algorithm>

namespace horodial::posix {

void ResizeSettling::Note(Clock::time_point now) {
  if (!first_) first_ = now;
  last_ = now;
}

std::optional<ResizeSettling::Clock::time_point> ResizeSettling::DueAt() const {
  if (!first_) return std::nullopt;
  // With resizes at 0 and 480 ms the limit wins: min(540, 500) = 500.
  return std::min(last_ + kQuiet, *first_ + kLongest);
}

bool ResizeSettling::TakeDue(Clock::time_point now) {
  const std::optional<Clock::time_point> due = DueAt();
  if (!due || now < *due) return false;
  first_.reset();
  return true;
}

}  // namespace horodial::posix
