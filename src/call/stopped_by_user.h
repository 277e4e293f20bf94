#pragma once
// The end of a call the user stopped with Esc, while dialling or in either
// service dialogue.

#include <cstdint>

#include "base/entry_point.h"

namespace horodial {

struct CallRun;

// How long the end of a call that never completed stays on the screen.
inline constexpr std::int16_t kFailedCallPause = 5;

// Hangs up, ends the redials and the unattended mode, says "Stopped by
// User"; then the program goes on after the call.
EntryPoint StoppedByUser(CallRun run);

}  // namespace horodial
