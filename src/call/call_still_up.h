#pragma once
// Before a dial command: a call still up from before (a service that did
// not hang up) keeps the modem in data mode, where the command would go
// into the call; and what the modem said since is stale.

namespace horodial {

struct CallRun;

// Hangs up a call that is still up, the serial port's way (DTR dropped,
// or the modem's escape and ATH, each awaiting the modem's answer), its
// reply lines logged on a --verbose run; then drops every character
// waiting on the line. False when the modem answered neither, so the call
// may still be up. Nothing happens while the line is closed.
bool EndCallStillUp(CallRun run);

}  // namespace horodial
