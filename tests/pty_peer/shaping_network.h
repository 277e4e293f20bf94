#pragma once
// The emulated time service as the peer's modem dials it: the simulated
// world's own service behind a dead line or lines that ring unanswered if
// the profile says so, each call's far end passed on through a
// ShapedFarEnd.

#include <memory>
#include <string_view>

#include "peer_profile.h"
#include "platform/sim/time_service.h"

namespace horodial::pty_peer {

class ShapingNetwork final : public sim::TelephoneNetwork {
 public:
  ShapingNetwork(const sim::WorldUtc& utc, const PeerProfile& profile);

  bool DialTone() const override { return dial_ != DialOutcome::kNoDialtone; }
  Answer Reach(std::string_view digits) const override;
  std::unique_ptr<sim::FarEnd> Connect(std::string_view digits, Delay at) const override;
  int CallsAnswered() const { return service_.CallsAnswered(); }

 private:
  sim::TimeService service_;
  DialOutcome dial_;
  LineHabits habits_;
};

}  // namespace horodial::pty_peer
