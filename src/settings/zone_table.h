#pragma once
// The nine time standards by number: name and hours added to UTC.

#include <cstdint>
#include <string_view>

namespace horodial {

struct ZoneEntry {
  std::string_view name;
  std::int16_t offset;
};

// Both raise failure 39 for a number outside 0..8.
std::string_view ZoneName(std::int16_t timeStandard);
std::int16_t ZoneOffset(std::int16_t timeStandard);
// The same offset without the failure: 0 (UTC) for a number outside the
// table, so the clock always has a reading to show.
std::int16_t ZoneOffsetOrUtc(std::int16_t timeStandard);

}  // namespace horodial
