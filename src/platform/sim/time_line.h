#pragma once
// The time line of the emulated time service, from the connection on: a
// sign-on, then for every second S of the world's true UTC a time-signal
// line announcing S followed by the on-time mark, timed on the 120
// characters a second of the line so that the mark's carriage return
// arrives exactly at S. A control-D from the caller, or a call left open
// too long, gets a goodbye and the hang-up.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service_sender.h"

namespace horodial::sim {

class TimeLine final : public FarEnd {
 public:
  TimeLine(const WorldUtc& utc, FaultSet faults, Delay connectedAt);

  void Receive(std::uint8_t byte, Delay at) override;
  std::vector<TimedByte> SendUntil(Delay until) override { return sender_.TakeUntil(until); }
  std::optional<Delay> NextSendAt() const override { return sender_.NextAt(); }
  std::optional<Delay> HangUpAt() const override { return sender_.HangUp(); }

 private:
  void QueueTimeSignals(Delay from, Delay until);

  WorldUtc utc_;
  FaultSet faults_;
  TimeServiceSender sender_;
  bool closing_ = false;
};

}  // namespace horodial::sim
