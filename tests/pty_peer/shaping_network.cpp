/*
 * Puts the profile's dial outcome and line habits between the modem and the simulated service.
 */
#include "shaping_network.h"

#include "platform/sim/sim_world.h"
#include "shaped_far_end.h"

namespace horodial::pty_peer {

ShapingNetwork::ShapingNetwork(const sim::WorldUtc& utc, const PeerProfile& profile)
    : service_(utc, {sim::SimWorld::kTimeLine, sim::SimWorld::kInfoLine, sim::SimWorld::kActsLine},
               profile.faults),
      dial_(profile.dial),
      habits_(profile.line) {}

sim::TelephoneNetwork::Answer ShapingNetwork::Reach(std::string_view digits) const {
  const Answer answer = service_.Reach(digits);
  // A number that reaches nobody keeps that answer; any other rings unanswered.
  if (dial_ == DialOutcome::kNoAnswer && answer != Answer::kNobody) return Answer::kNoAnswer;
  return answer;
}

std::unique_ptr<sim::FarEnd> ShapingNetwork::Connect(std::string_view digits, Delay at) const {
  std::unique_ptr<sim::FarEnd> inner = service_.Connect(digits, at);
  if (!inner) return nullptr;
  // The count is read after the service has connected. With garbledCalls at 2, counts of 1 and 2
  // garble the call and 3 does not.
  const bool garbled = service_.CallsAnswered() <= habits_.garbledCalls;
  return std::make_unique<ShapedFarEnd>(std::move(inner), habits_, garbled);
}

}  // namespace horodial::pty_peer
