#pragma once
// Time in the simulated world for tests: a count that moves only when the
// program waits, so every run is instant and the same.

#include "platform/sim/time_source.h"

namespace horodial::sim {

class VirtualTime final : public TimeSource {
 public:
  Delay Now() const override { return now_; }
  void Advance(Delay by) { now_ += by; }

 private:
  Delay now_{0};
};

}  // namespace horodial::sim
