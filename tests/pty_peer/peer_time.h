#pragma once
// The scripted modem's sense of time: the host's real-time clock, which the
// service's announced UTC follows at a shift, and the pace of the line.

#include <chrono>

namespace horodial::pty_peer {

using WallClock = std::chrono::system_clock;  // CLOCK_REALTIME
using WallTime = WallClock::time_point;
using Nanos = std::chrono::nanoseconds;

// 1200 bit/s with 7 data bits, parity and a stop bit: 10 bits a character.
inline constexpr Nanos kCharTime{1'000'000'000 / 120};

}  // namespace horodial::pty_peer
