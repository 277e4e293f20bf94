#pragma once
// The peer's sense of time: the host's steady clock drives the emulated
// modem and time service (as the simulated world's Delay since the peer
// began), and the host's real-time clock dates what the peer records, the
// service's announced UTC following it at a shift.

#include <chrono>
#include <optional>

#include "platform/platform.h"

namespace horodial::pty_peer {

using WallClock = std::chrono::system_clock;  // CLOCK_REALTIME
using WallTime = WallClock::time_point;
using Nanos = std::chrono::nanoseconds;

// 1200 bit/s with 7 data bits, parity and a stop bit: 10 bits a character,
// rounded up to the nanosecond as the emulated line rounds it.
inline constexpr Delay kCharTime{(1'000'000'000 + 119) / 120};

// Keeps the earlier of the two.
inline void Earliest(std::optional<Delay>& best, std::optional<Delay> candidate) {
  if (candidate && (!best || *candidate < *best)) best = candidate;
}

}  // namespace horodial::pty_peer
