#pragma once
// The carrier-detect output of the emulated modem over time: on while a
// carrier is up, or always under &C0. The modem runs ahead of the present
// (it is handed characters at their future arrival), so changes are kept
// until the time they happen is asked about.

#include <deque>

#include "platform/platform.h"

namespace horodial::sim {

class HayesDcd {
 public:
  explicit HayesDcd(bool alwaysOn) : latest_{false, alwaysOn}, current_(latest_) {}

  // From `at` on; times given never go back.
  void SetCarrier(bool up, Delay at);
  void SetAlwaysOn(bool alwaysOn, Delay at);
  // The output at `at`; asked about times that never go back.
  bool At(Delay at);

 private:
  struct State {
    bool carrier;
    bool alwaysOn;
    bool operator==(const State&) const = default;
  };
  struct Change {
    Delay at;
    State state;
  };
  void Record(State state, Delay at);

  State latest_;                // after the last change recorded
  State current_;               // at the time asked about last
  std::deque<Change> changes_;  // not yet asked about
};

}  // namespace horodial::sim
