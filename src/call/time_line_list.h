#pragma once
// The time-line numbers of a run, as a time daemon's phone list: a call
// that fails goes on to the next number before a redial is taken, and the
// dial prefix the number needs.

#include <string>
#include <string_view>

namespace horodial {

struct CallRun;
struct CallState;

// After a failed time call: true with numberToDial the list's next number;
// false after the last one (numberToDial back at the first, for a redial).
bool TakeNextTimeLine(CallState& call);

// The dial string for the call: with NIST's service a time call drops the
// USNO's area code from the end of the settings' dial string, since the
// NIST number carries its own; any other dial string goes as it is.
std::string DialPrefix(CallRun run);

// The service called by name, for the dial screen and the banner.
std::string_view ServiceName(CallRun run);

}  // namespace horodial
