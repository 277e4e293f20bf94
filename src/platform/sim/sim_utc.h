#pragma once
// The simulated world's true UTC: its time source counted from a chosen
// UTC instant (the host's clock when the world began, or one named by an
// option). And the form in which the options name a date and time,
// "YYYY-MM-DDTHH:MM:SS".

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/time_source.h"

namespace horodial::sim {

using UtcTime = std::chrono::sys_time<std::chrono::nanoseconds>;

class WorldUtc {
 public:
  // `atStart` is the UTC when the time source reads zero.
  WorldUtc(const TimeSource& time, UtcTime atStart) : time_(&time), atStart_(atStart) {}

  UtcTime Now() const { return At(time_->Now()); }
  // The UTC at a time of the world, and the time of the world at a UTC.
  UtcTime At(Delay worldTime) const { return atStart_ + worldTime; }
  Delay WorldTimeAt(UtcTime utc) const { return utc - atStart_; }

 private:
  const TimeSource* time_;
  UtcTime atStart_;
};

// The host's clock now, as UTC.
UtcTime HostUtcNow();

// "YYYY-MM-DDTHH:MM:SS" with every field its full number of digits, a date
// that exists and a time of day; years 1900 to 2099. Nothing otherwise.
std::optional<LocalDateTime> ParseSimDateTime(std::string_view text);
// The same form read as a UTC instant.
std::optional<UtcTime> ParseSimUtc(std::string_view text);
// The instant of a local date and time in a zone this far from UTC.
UtcTime UtcOf(const LocalDateTime& local, std::chrono::hours utcOffset);

}  // namespace horodial::sim
