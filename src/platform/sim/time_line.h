#pragma once
// The time line of the emulated time service, from the connection on: a
// sign-on, then for every second S of the world's true UTC a time-signal
// line announcing S followed by the on-time mark, timed on the 120
// characters a second of the line so that the mark's carriage return
// arrives exactly at S. A control-D from the caller, or a call left open
// too long, gets a goodbye and the hang-up; with the never-hangs-up fault
// neither does, and the lines go on until the caller hangs up.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sim/emulated_faults.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/sim_utc.h"
#include "platform/sim/time_service_sender.h"
#include "platform/sim/timed_call.h"

namespace horodial::sim {

class TimeLine final : public FarEnd {
 public:
  TimeLine(const WorldUtc& utc, FaultSet faults, Delay connectedAt);

  void Receive(std::uint8_t byte, Delay at) override;
  std::vector<TimedByte> SendUntil(Delay until) override;
  std::optional<Delay> NextSendAt() const override { return sender_.NextAt(); }
  std::optional<Delay> HangUpAt() const override { return sender_.HangUp(); }

 private:
  // The time signals are queued as time goes, always one ahead of `until`,
  // so that the sender knows the next.
  void QueueSignalsThrough(Delay until);
  void QueueNextSignal();

  WorldUtc utc_;
  FaultSet faults_;
  TimeServiceSender sender_;
  TimedCall call_;
  Delay signalsFrom_;
  std::chrono::sys_seconds nextSecond_;
  int index_ = 0;        // of the next one, counting the lines of the call
  Delay queuedThrough_;  // when the last one queued goes out
};

}  // namespace horodial::sim
