#pragma once

#include <string_view>

#include "base/entry_point.h"

namespace horodial {

struct CallRun;

// The 16 characters a time-signal line may hold.
inline constexpr std::string_view kTimeSignalChars = "0123456789UTC \r\n";

// At least 20 characters besides the closing return and "UTC" in them;
// and nothing outside the time-signal characters.
bool LongEnoughWithUtc(std::string_view reply);
bool OnlyTimeSignalChars(std::string_view line);

// Shows every line from the time line and takes each clean time-signal
// line with the on-time mark after it, or each ACTS time code, until the
// marks give the call's time sample; then sets the clock from it. Gives up
// after 20 seconds (tested before each read, a read cut 30 seconds later at
// the latest) without setting anything.
EntryPoint TimeCallDialogue(CallRun run);

}  // namespace horodial
