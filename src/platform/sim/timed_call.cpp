/*
 * The sender gets its texts and hang-up in advance, each with its due time, while end_ and over_
 * tell the caller whether later lines may still go out. The constructor sets up one ending, the
 * drop or the limit, unless a fault removes both; a control-D can then replace the limit.
 */
#include "platform/sim/timed_call.h"

#include "platform/sim/time_service_timing.h"

namespace horodial::sim {

namespace {

constexpr std::uint8_t kEndOfTransmission = 4;

// The faults under which the line neither ends the call nor takes control-D.
bool NeverHangsUp(FaultSet faults) {
  return faults.Has(SimFault::kNeverHangsUp) || faults.Has(SimFault::kEndlessLine);
}

}  // namespace

TimedCall::TimedCall(TimeServiceSender& sender, FaultSet faults, Delay connectedAt,
                     TimedCallTexts texts)
    : sender_(sender), faults_(faults), texts_(texts) {
  sender_.Queue(connectedAt + kSignOnDelay, texts_.signOn);
  if (faults.Has(SimFault::kDroppedLine)) {
    sender_.HangUpAt(connectedAt + kDropAfter);
    over_ = true;
    return;
  }
  if (!NeverHangsUp(faults)) {
    end_ = connectedAt + kTimeCallLimit;
    sender_.SayGoodbye(*end_, texts_.timeUp);
  }
}

bool TimedCall::Sends(Delay at) {
  if (end_ && at >= *end_) over_ = true;
  return !over_;
}

void TimedCall::Received(std::uint8_t byte, Delay at) {
  // Once closing_ is set, a repeated control-D neither queues a second goodbye nor moves the end.
  if (byte != kEndOfTransmission || closing_ || NeverHangsUp(faults_)) return;
  closing_ = true;
  // With a connection at 0 s, a control-D at 10 s moves the end from 60 s to 10.2 s.
  end_ = at + kReplyDelay;
  sender_.SayGoodbye(*end_, texts_.goodbye);
}

}  // namespace horodial::sim
