#pragma once
// How a line of the time service that sends for a while paces its call:
// the sign-on, the dropped-line fault, the call limit with its goodbye,
// and the caller's control-D; the never-hangs-up and endless-line faults
// take away both ends.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/sim/emulated_faults.h"
#include "platform/sim/time_service_sender.h"

namespace horodial::sim {

struct TimedCallTexts {
  std::string_view signOn;
  std::string_view timeUp;   // at the call limit
  std::string_view goodbye;  // after the caller's control-D
};

class TimedCall {
 public:
  // Queues the sign-on, and the hang-up or the goodbye at the limit.
  TimedCall(TimeServiceSender& sender, FaultSet faults, Delay connectedAt, TimedCallTexts texts);

  // Nothing to send from here on (the line was dropped, or its end passed).
  bool Over() const { return over_; }
  // Whether something handed to the line at `at` still goes out; false
  // makes the call over.
  bool Sends(Delay at);
  // A byte from the caller: control-D ends the call after a reply's delay.
  void Received(std::uint8_t byte, Delay at);

 private:
  TimeServiceSender& sender_;
  FaultSet faults_;
  TimedCallTexts texts_;
  std::optional<Delay> end_;  // none: it goes on
  bool over_ = false;
  bool closing_ = false;
};

}  // namespace horodial::sim
