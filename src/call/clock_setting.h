#pragma once
// Setting the clock from an accepted time-signal line, and the report.

#include <string_view>

#include "base/entry_point.h"
#include "platform/platform.h"

namespace horodial {

struct CallContext;

// Decodes the line, takes the on-time mark (or counts down to the minute),
// sets the time, derives the date, reports and sets the date; every value
// out of range or refused ends in the formulation-failure dump.
EntryPoint SetClockFromSignal(CallContext& program);

// The dump of the working values; a refusal for want of privilege shows
// kNotPermittedLine instead.
EntryPoint FormulationFailure(CallContext& program,
                              ClockSetResult refusal = ClockSetResult::Refused);

inline constexpr std::string_view kNotPermittedLine =
    "Clock not set: that needs the CAP_SYS_TIME privilege (the data was good)";

}  // namespace horodial
