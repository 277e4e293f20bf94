#pragma once
// The emulated time service as the telephone network shows it to the
// modems: its time line, its information line and its ACTS line, each on
// the number it is given. A dial reaches a line when the digits dialled end with its
// number (whatever prefix comes before; the longer number where both
// match); no other number answers. The faults no-carrier and
// busy keep both lines from answering; the others act on the calls.

#include <memory>
#include <string>
#include <string_view>

#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/telephone_circuit.h"

namespace horodial::sim {

// Only the dial digits of each count ("555-0140" is "5550140"); an empty
// one answers nothing.
struct TimeServiceNumbers {
  std::string timeLine;  // for example "5550140"
  std::string infoLine;
  std::string actsLine;  // the computer time service in ACTS's format
};

class TimeService final : public TelephoneNetwork {
 public:
  // Every call goes over a circuit of the given delay.
  TimeService(const WorldUtc& utc, const TimeServiceNumbers& numbers, FaultSet faults,
              CircuitDelay circuit = {});

  Answer Reach(std::string_view digits) const override;
  std::unique_ptr<FarEnd> Connect(std::string_view digits, Delay at) const override;
  // How many calls the service has answered.
  int CallsAnswered() const { return answered_; }

 private:
  enum class Line { kNone, kTime, kInfo, kActs };
  Line LineFor(std::string_view digits) const;
  std::unique_ptr<FarEnd> LineEnd(Line line, Delay at) const;

  WorldUtc utc_;
  TimeServiceNumbers numbers_;
  FaultSet faults_;
  CircuitDelay circuit_;
  mutable int answered_ = 0;  // answering a call is no change to the network
};

}  // namespace horodial::sim
