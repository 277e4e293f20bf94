// The emulated modem in a connected call: data mode passes characters both
// ways; the escape, or a DTR drop under &D1, leaves it for online command
// mode with the call still up, and O comes back.

#include <string>

#include "platform/sim/hayes_modem.h"
#include "platform/sim/hayes_responses.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {

void HayesModem::GoOnline(Delay at) {
  if (!connected_) dcd_.SetCarrier(true, at);
  connected_ = true;
  dataMode_ = true;
  escape_.Restart(at);
}

// O: back to data mode with CONNECT 1200; without a call, NO CARRIER.
void HayesModem::ResumeCall(std::string information, Delay at) {
  const Delay answerAt = at + kCommandDelay;
  if (!connected_) {
    Answer(information + FramedResult(HayesResult::kNoCarrier, profile_), answerAt);
    return;
  }
  Answer(information + FramedResult(HayesResult::kConnect1200, profile_), answerAt, false, true);
}

// In half duplex (F0) the modem echoes what it takes, escape characters
// too; they go on to the far end once they are known not to be the escape.
// With the escape disabled every character goes on at once.
void HayesModem::ReceiveOnline(std::uint8_t byte, Delay at) {
  const char c = static_cast<char>(byte);
  if (profile_.duplex == 0) Send(std::string_view(&c, 1), at);
  if (!profile_.escapeEnabled()) {
    ToFarEnd(std::string_view(&c, 1), at);
    return;
  }
  ToFarEnd(escape_.Take(c, at, profile_.escapeChar(), profile_.escapeGuard()), at);
}

void HayesModem::ToFarEnd(std::string_view data, Delay at) {
  for (char c : data) farEnd_->Receive(static_cast<std::uint8_t>(c), at);
}

// Online command mode takes what the far end sends from the line and
// passes none of it on.
void HayesModem::RelayFarEnd(Delay at) {
  for (const TimedByte& sent : farEnd_->SendUntil(at)) {
    if (dataMode_ && !faults_.Has(SimFault::kSilentModem)) output_.push_back(sent);
  }
}

void HayesModem::EscapeDecided(Delay at) {
  const HayesEscape::Decision decision = escape_.Decide();
  if (decision.escape) {
    dataMode_ = false;
    Send(FramedResult(HayesResult::kOk, profile_), at);
  } else {
    ToFarEnd(decision.data, at);
  }
}

// For a DTR drop under &D1: escape characters still held are data.
void HayesModem::LeaveDataMode(Delay at) {
  ToFarEnd(escape_.Decide().data, at);
  dataMode_ = false;
  Send(FramedResult(HayesResult::kOk, profile_), at);
}

}  // namespace horodial::sim
