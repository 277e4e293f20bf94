#pragma once
// The common ends of a call: after the clock was set (or its data was
// wrong), and after a service dialogue that failed.

#include <string_view>

#include "base/entry_point.h"

namespace horodial {

struct CallRun;

inline constexpr std::string_view kNoTimeSignal = "Time Signal NOT Received";

EntryPoint FinishTimeCall(CallRun run);
// `why`, where given, goes into the log after the message.
EntryPoint FinishFailedCall(CallRun run, std::string_view message, std::string_view why = {});

}  // namespace horodial
