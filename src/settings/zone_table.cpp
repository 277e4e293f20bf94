/*
 * Maps a time standard's number to its name and offset. ZoneName and ZoneOffset share Lookup,
 * which raises a failure for a number outside the table, while ZoneOffsetOrUtc answers 0.
 */
#include "settings/zone_table.h"

#include <array>

#include "base/failure.h"

namespace horodial {

namespace {

// The number is the index, so the order of rows gives stored settings their meaning. Offsets are
// never negative: five hours behind UTC is 19, and 10:00 UTC gives 29, which is 5 o'clock once 24
// is taken off.
constexpr std::array<ZoneEntry, 9> kZoneTable{{
    {"Universal", 0},
    {"Eastern Standard", 19},
    {"Eastern Daylight", 20},
    {"Central Standard", 18},
    {"Central Daylight", 19},
    {"Mountain Standard", 17},
    {"Mountian Daylight", 18},
    {"Pacific Standard", 16},
    {"Pacific Daylight", 17},
}};

const ZoneEntry& Lookup(std::int16_t timeStandard) {
  if (timeStandard < 0 || timeStandard >= static_cast<int>(kZoneTable.size())) {
    RaiseFailure(failure::kNoCaseMatched);
  }
  return kZoneTable[static_cast<std::size_t>(timeStandard)];
}

}  // namespace

std::string_view ZoneName(std::int16_t timeStandard) { return Lookup(timeStandard).name; }

std::int16_t ZoneOffset(std::int16_t timeStandard) { return Lookup(timeStandard).offset; }

std::int16_t ZoneOffsetOrUtc(std::int16_t timeStandard) {
  // Checked here because Lookup would raise; a negative number must be caught before the cast
  // makes it a huge index.
  if (timeStandard < 0 || timeStandard >= static_cast<int>(kZoneTable.size())) return 0;
  return kZoneTable[static_cast<std::size_t>(timeStandard)].offset;
}

}  // namespace horodial
