#pragma once
// The bounds on what a call's time may do to the clock, as the call
// applies them: refusals end the call with the log, the system log and the
// screen saying why; a large step is taken where the rules allow it, asked
// about in a call from the menu, or confirmed by one more call.

#include <optional>
#include <string_view>

#include "base/entry_point.h"
#include "platform/platform.h"

namespace horodial {

struct CallRun;

// Before anything is counted down or set: the end of the call when the
// bounds refuse the sample's time or its step, nothing when the call goes
// on. In query mode only the build date bounds it (nothing is set).
std::optional<EntryPoint> BoundsRefusal(CallRun run, Delay offset);

// In a call from the menu, for a step larger than the limit: the question
// on the row after the report, and the user's answer (Y sets the clock).
bool LargeStepAllowed(CallRun run, Delay offset);
// The answer was no: said, logged, and the call ends with the clock as it
// was.
EntryPoint StepRefusedByUser(CallRun run, Delay offset);

inline constexpr std::string_view kStepQuestionKeys = "Y sets it, any other key leaves it";

}  // namespace horodial
