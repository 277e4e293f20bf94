#pragma once
// Time in the simulated world: a count that moves only when the program
// waits, so every run is instant and the same.

#include "platform/platform.h"

namespace horodial::sim {

class VirtualTime {
 public:
  Delay Now() const { return now_; }
  void Advance(Delay by) { now_ += by; }

 private:
  Delay now_{0};
};

}  // namespace horodial::sim
