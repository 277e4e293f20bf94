#pragma once
// The computer's clock, kept in UTC, as the program shows and sets it: the
// local time of the chosen time standard. The zone table gives a standard's
// offset as the hours added to a UTC hour on a 24-hour dial (20 for UTC-4).

#include <chrono>
#include <cstdint>

#include "platform/platform.h"

namespace horodial {

// The zone table's offset as hours from UTC: 20 is -4, 0 is 0.
std::chrono::hours UtcOffsetOf(std::int16_t zoneOffset);

DosTime TimeOfDayIn(UtcInstant instant, std::int16_t zoneOffset);
DosDate DateIn(UtcInstant instant, std::int16_t zoneOffset);

// The instant whose local time has this time of day on the local date of
// `now`, and the one with this local date at the local time of day of `now`.
UtcInstant WithTimeOfDay(UtcInstant now, std::int16_t zoneOffset, const DosTime& time);
UtcInstant WithDate(UtcInstant now, std::int16_t zoneOffset, int year, int month, int day);

}  // namespace horodial
