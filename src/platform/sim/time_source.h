#pragma once
// Time as the simulated world sees it: virtual time that moves only when
// the program waits (tests), or the real monotonic clock (the demo), which
// may run a whole number of times faster than real time.

#include <chrono>

#include "platform/platform.h"

namespace horodial::sim {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Time since the world began.
  virtual Delay Now() const = 0;
};

class RealTimeSource final : public TimeSource {
 public:
  // Each real second is `speed` seconds of the world.
  explicit RealTimeSource(int speed = 1)
      : start_(std::chrono::steady_clock::now()), speed_(speed) {}
  Delay Now() const override {
    return std::chrono::duration_cast<Delay>(std::chrono::steady_clock::now() - start_) * speed_;
  }
  int Speed() const { return speed_; }

 private:
  std::chrono::steady_clock::time_point start_;
  int speed_;
};

}  // namespace horodial::sim
