#pragma once
// Before an unattended call: whether the machine's clock needs one
// (--if-unsynced), and whether another program keeps the clock, which a
// step would fight (unless --force).

#include <chrono>
#include <optional>

#include "base/entry_point.h"

namespace horodial {

struct Program;

// A kernel that says its clock is synchronised within this needs no call.
inline constexpr auto kSynchronisedEnough = std::chrono::milliseconds(100);

// Exit status of a run that would have stepped a clock another program
// keeps.
inline constexpr int kExitClockKeptElsewhere = 7;

// Where the run ends instead of calling, with the reason said and logged;
// nothing when the call is to be made.
std::optional<EntryPoint> EndInsteadOfCalling(Program& program);

}  // namespace horodial
