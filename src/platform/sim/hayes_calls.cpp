// Calls placed by the emulated modem. No telephone line is wired to it yet,
// so every call ends in NO CARRIER once the modem has waited for a carrier;
// a connected call would raise carrier_ and answer CONNECT here instead.

#include "platform/sim/hayes_modem.h"
#include "platform/sim/hayes_responses.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {

void HayesModem::Dial(std::string_view /*dialString*/, std::string information, Delay at) {
  Answer(information + FramedResult(HayesResult::kNoCarrier, profile_), at + kCallDelay,
         /*callInProgress=*/true);
}

void HayesModem::AnswerCall(std::string information, Delay at) {
  Answer(information + FramedResult(HayesResult::kNoCarrier, profile_), at + kCallDelay,
         /*callInProgress=*/true);
}

// A character from the computer while a call is being placed hangs up.
void HayesModem::AbandonCall(Delay at) {
  carrier_ = false;
  Answer(FramedResult(HayesResult::kNoCarrier, profile_), at + kCommandDelay);
}

}  // namespace horodial::sim
