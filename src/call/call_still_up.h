#pragma once
// Before a dial command: a call still up from before (a service that did
// not hang up) keeps the modem in data mode, where the command would go
// into the call; and what the modem said since is stale.

namespace horodial {

struct CallRun;

// Hangs up a call that is still up, by dropping DTR for a second or, where
// the port has no DTR, by the modem's escape and ATH, each waiting for the
// modem's answer; then drops every character waiting on the line. False
// when the modem answered neither, so the call may still be up. Nothing
// happens while the line is closed.
bool EndCallStillUp(CallRun run);

}  // namespace horodial
