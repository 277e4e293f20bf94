#pragma once
// Setting the clock from an accepted time-signal line, and the report.

#include <string_view>

#include "base/entry_point.h"
#include "platform/platform.h"

namespace horodial {

struct CallRun;

// From the call's time sample and its time-signal line: decodes the line,
// derives the date, counts down to the minute in zero-seconds mode, then
// moves the clock by the sample's offset in one setting and reports; every
// value out of range or refused ends in the formulation-failure dump with
// the clock untouched.
EntryPoint SetClockFromSignal(CallRun run);

// Logs the call's time-signal line, without its return.
void LogTimeSignalLine(CallRun run);

// The dump of the working values; a refusal for want of privilege shows
// kNotPermittedLine instead.
EntryPoint FormulationFailure(CallRun run, ClockSetResult refusal = ClockSetResult::Refused);

// The report's last row: the step the setting made.
inline constexpr std::string_view kClockMovedLabel = "Clock moved by:          ";

inline constexpr std::string_view kNotPermittedLine =
    "Clock not set: that needs the CAP_SYS_TIME privilege (the data was good)";

}  // namespace horodial
