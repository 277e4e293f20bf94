#pragma once
// Placing a call: the dial screen, the dial command, the wait for carrier,
// and the end of a call that never connected.

#include "base/entry_point.h"

namespace horodial {

struct CallRun;

// Dials numberToDial; goes on into the service dialogue once the carrier
// comes, or ends the call as unable to complete or stopped by the user.
EntryPoint DialService(CallRun run);

// The banner and the call's text window; then the dialogue for the call.
EntryPoint ServiceConnected(CallRun run);

}  // namespace horodial
