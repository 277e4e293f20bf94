#pragma once
// The information line: the service asks for an identification, gets it,
// acknowledges it, and the call goes on in the manual terminal.

#include <string_view>

#include "base/entry_point.h"

namespace horodial {

struct CallRun;

inline constexpr std::string_view kNoSignOn = "Sign-on message not received";
inline constexpr std::string_view kNoAcknowledgement = "ID Acknowledgment not received";

// Shows every line of the service. Waits for identPrompt, sends identString,
// then waits for the acknowledgement; hands the open call to the terminal
// (ManualTerminal), or ends it as a failed call or as stopped by the user.
EntryPoint InfoCallDialogue(CallRun run);

}  // namespace horodial
