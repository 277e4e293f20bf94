#pragma once
// Time as the simulated world sees it: virtual time that moves only when
// the program waits (tests), or the real monotonic clock (the demo).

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
  RealTimeSource() : start_(std::chrono::steady_clock::now()) {}
  Delay Now() const override {
    return std::chrono::duration_cast<Delay>(std::chrono::steady_clock::now() - start_);
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace horodial::sim
