#pragma once
// The simulated world's time when it runs faster than real time: it moves
// only while the program waits, `speed` times as fast as the real time
// waited, and a wait that lasts until its deadline ends exactly there. The
// program's own work takes none of the world's time, so a busy machine
// does not let the world outrun the program.

#include "platform/sim/time_source.h"

namespace horodial::sim {

class FastTime final : public TimeSource {
 public:
  explicit FastTime(int speed) : speed_(speed) {}
  Delay Now() const override { return now_; }
  int Speed() const { return speed_; }
  void Advance(Delay by) { now_ += by; }

 private:
  Delay now_{0};
  int speed_;
};

}  // namespace horodial::sim
