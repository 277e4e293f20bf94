#pragma once
// The rows a time call writes in its text window: the report of the times
// and dates, and the dump of the working values when they were wrong.

#include <chrono>
#include <string>
#include <string_view>

#include "call/call_state.h"
#include "clock/decoded_signal.h"
#include "screen/colour_scheme.h"
#include "screen/text_screen.h"

namespace horodial {

// "HH:MM:SS" and "MM-DD-YYYY" of the time and date to be set.
std::string SetTimeText(const DecodedSignal& s);
std::string SetDateText(const DecodedSignal& s);

// The three time rows and the empty row after them.
void WriteTimeRows(TextScreen& screen, const DecodedSignal& s);
// The heading and the date rows, up to the adjusted date.
void WriteDateRows(TextScreen& screen, const ColourScheme& colours, const DecodedSignal& s,
                   std::string_view computerDate);
// Query mode's rows in place of the time rows: the computer's time, the
// service's and the offset, with nothing set.
void WriteQueryRows(TextScreen& screen, const DecodedSignal& s, std::chrono::nanoseconds offset);

// The ACTS advance the sample used: "Line delay measured by the service:
// 87.4 ms", or assumed for '*' marks; "" for the time line.
std::string LineDelayText(const LineDelayUse& use);

// The working values and the failure line, in the highlight colours.
void WriteDump(TextScreen& screen, const ColourScheme& colours, const DecodedSignal& s);

}  // namespace horodial
