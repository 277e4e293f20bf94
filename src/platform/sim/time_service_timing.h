#pragma once
// How the lines of the emulated time service pace a call, counted from the
// moment the modems have connected.

#include <chrono>

#include "platform/platform.h"

namespace horodial::sim {

// The sign-on: after the caller's modem has had time to report the call
// (its CONNECT result is over in well under this).
inline constexpr Delay kSignOnDelay = std::chrono::milliseconds(500);
// The first time-signal line, and the information line's request for an
// identification: late enough that a caller who lets the modem's talk pass
// for a couple of seconds after the connection still sees them whole.
inline constexpr Delay kFirstSignalAfter = std::chrono::milliseconds(3500);
inline constexpr Delay kRequestAfter = std::chrono::milliseconds(3500);
// With the dropped-line fault the line goes dead this far into the call,
// after the sign-on and before anything else.
inline constexpr Delay kDropAfter = std::chrono::seconds(3);
// From a line or a control-D of the caller's to the answer.
inline constexpr Delay kReplyDelay = std::chrono::milliseconds(200);
// From a goodbye having gone out to the hang-up.
inline constexpr Delay kAfterGoodbye = std::chrono::milliseconds(300);
// A call left open is ended after this long.
inline constexpr Delay kTimeCallLimit = std::chrono::seconds(60);
inline constexpr Delay kInfoCallLimit = std::chrono::minutes(3);

}  // namespace horodial::sim
