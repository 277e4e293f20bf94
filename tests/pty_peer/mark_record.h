#pragma once
// What the peer keeps of each on-time mark it wrote: the second its
// time-signal line announced, when its asterisk was due to arrive and when
// the write that carried it returned. A "*" after a time-signal line counts
// as a mark of that line, stray ones too.

#include <chrono>
#include <optional>
#include <string_view>

#include "peer_time.h"

namespace horodial::pty_peer {

struct MarkRecord {
  std::chrono::sys_seconds announced;
  WallTime due;
  std::optional<WallTime> written;
};

// The second a "MMMMM DDD HHMMSS UTC" line announces, or nothing when the
// line is not one.
std::optional<std::chrono::sys_seconds> AnnouncedSecond(std::string_view line);

}  // namespace horodial::pty_peer
