#pragma once
// The information line of the emulated time service, from the connection
// on: a sign-on, then the request for an identification. It echoes what the
// caller types; the first line that comes gets an acknowledgement (with an
// asterisk) and the notices. A control-D, or a call left open too long,
// gets a goodbye and the hang-up.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/time_service_sender.h"

namespace horodial::sim {

class InfoLine final : public FarEnd {
 public:
  InfoLine(FaultSet faults, Delay connectedAt);

  void Receive(std::uint8_t byte, Delay at) override;
  std::vector<TimedByte> SendUntil(Delay until) override { return sender_.TakeUntil(until); }
  std::optional<Delay> NextSendAt() const override { return sender_.NextAt(); }
  std::optional<Delay> HangUpAt() const override { return sender_.HangUp(); }

 private:
  void Echo(char c, Delay at);
  void LineEnded(Delay at);

  TimeServiceSender sender_;
  Delay requestDone_;  // when the request has gone out
  std::string line_;   // what the caller has typed since the last line end
  bool acknowledged_ = false;
  bool closing_ = false;
};

}  // namespace horodial::sim
