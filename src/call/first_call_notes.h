#pragma once
// What the user should know before the first time call of a run, shown
// once under the dial screen: that the clock cannot be set for want of
// privilege, and that the times shown are not in the machine's own zone.

#include <chrono>
#include <optional>
#include <string>

namespace horodial {

struct CallRun;

// "UTC-4", "UTC+0", "UTC+5:30".
std::string UtcOffsetText(std::chrono::seconds offset);

// The note on the zones, or nothing when the machine's zone has the same
// offset as the standard (or the clock belongs to no machine).
std::optional<std::string> ZoneNote(std::chrono::seconds standard,
                                    std::optional<std::chrono::seconds> machine);

inline constexpr const char* kNoPrivilegeNote = "This run cannot set the clock: no CAP_SYS_TIME";

// Draws the notes on the first time call of the run.
void ShowFirstCallNotes(CallRun run);

}  // namespace horodial
