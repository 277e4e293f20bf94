#pragma once
// One second of the time line as the peer reshapes it: its time-signal line
// and its mark line, each character with the moment it is to arrive. The
// mark's asterisk keeps its moment unless the habit is to be late.

#include <chrono>
#include <vector>

#include "peer_profile.h"
#include "peer_time.h"

namespace horodial::pty_peer {

struct ArrivingChar {
  Delay at;
  char ch;
};
using Arrivals = std::vector<ArrivingChar>;

inline constexpr std::chrono::milliseconds kLateBy{500};
inline constexpr std::chrono::milliseconds kStrayBefore{200};
// The noise before a mark's asterisk.
inline constexpr char kMarkNoise[] = "#%&";

// `markLine` is "*" CR LF. What arrives, in order of arrival.
Arrivals ShapeSecond(const Arrivals& signalLine, const Arrivals& markLine, MarkHabit habit);
// The letters in lower case: no longer a time signal.
Arrivals Garbled(Arrivals line);

}  // namespace horodial::pty_peer
