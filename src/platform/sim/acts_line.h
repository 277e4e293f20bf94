#pragma once
// The ACTS line of the emulated time service: a sign-on, then for every
// second S of the world's true UTC a time code announcing S whose mark is
// handed to the line msADV early, so that on a circuit whose one-way delay
// is msADV it arrives at S. A caller that echoes the marks has the line
// measured: once two round trips agree, the advance is half the round trip
// (less the echo's own character) and the mark becomes "#". Control-D or
// the call limit end the call with a goodbye.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/sim/acts_line_text.h"
#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service_sender.h"
#include "platform/sim/timed_call.h"

namespace horodial::sim {

class ActsLine final : public FarEnd {
 public:
  ActsLine(const WorldUtc& utc, FaultSet faults, Delay connectedAt);

  void Receive(std::uint8_t byte, Delay at) override;
  std::vector<TimedByte> SendUntil(Delay until) override;
  std::optional<Delay> NextSendAt() const override { return sender_.NextAt(); }
  std::optional<Delay> HangUpAt() const override { return sender_.HangUp(); }

 private:
  void QueueCodesThrough(Delay until);
  void QueueNextCode();
  void Measured(Delay roundTrip);

  WorldUtc utc_;
  FaultSet faults_;
  TimeServiceSender sender_;
  TimedCall call_;
  ActsLineState state_;
  Delay codesFrom_;
  std::chrono::sys_seconds nextSecond_;
  Delay queuedThrough_;
  std::deque<Delay> markEnds_;         // when each mark queued has left the service
  std::deque<Delay> oneWayEstimates_;  // the latest few
};

}  // namespace horodial::sim
