#pragma once
// A telephone circuit between the caller's modem and a line of the
// service: every character takes a one-way delay, with a jitter drawn anew
// each second of the sending side's time (seeded, so a run can be
// repeated). Characters keep their order.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/hayes_modem.h"

namespace horodial::sim {

struct CircuitDelay {
  Delay oneWay = Delay::zero();
  Delay jitter = Delay::zero();  // at most this either way
  std::uint64_t seed = 1;
  bool operator==(const CircuitDelay&) const = default;
};

// The delay of a character handed over at `at`, in one direction (0 from
// the service, 1 from the caller).
Delay CircuitDelayAt(const CircuitDelay& circuit, Delay at, int direction);

class DelayedFarEnd final : public FarEnd {
 public:
  DelayedFarEnd(std::unique_ptr<FarEnd> inner, CircuitDelay circuit);

  void Receive(std::uint8_t byte, Delay at) override;
  std::vector<TimedByte> SendUntil(Delay until) override;
  std::optional<Delay> NextSendAt() const override;
  std::optional<Delay> HangUpAt() const override;

 private:
  std::unique_ptr<FarEnd> inner_;
  CircuitDelay circuit_;
  std::deque<TimedByte> travelling_;  // sent by the line, not yet arrived
  Delay lastArrival_ = Delay::zero();
  Delay lastReceived_ = Delay::zero();
};

}  // namespace horodial::sim
