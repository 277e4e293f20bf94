// The emulated modem's DTR input: what a drop does is the &D setting's.

#include "platform/sim/hayes_modem.h"

namespace horodial::sim {

void HayesModem::DropDtr(Delay at) {
  RunUntil(at);
  HangUp(at);
  dtr_ = true;
}

void HayesModem::SetDtr(bool on, Delay at) {
  RunUntil(at);
  if (on || !dtr_) {
    dtr_ = on;
    return;
  }
  dtr_ = false;
  switch (profile_.dtrMode) {
    case 0:
      return;
    case 1:
      if (dataMode_) LeaveDataMode(at);
      return;
    case 2:
      HangUp(at);
      return;
    default:
      HangUp(at);
      profile_ = stored_;
      dcd_.SetAlwaysOn(profile_.dcdAlwaysOn, at);
      return;
  }
}

// An answer not yet sent is not sent, a call ends and a line being typed
// is forgotten.
void HayesModem::HangUp(Delay at) {
  pending_.reset();
  editor_.Clear();
  EndCall(at);
}

}  // namespace horodial::sim
