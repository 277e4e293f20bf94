/*
 * Converts between UTC instants and the local date and time of a zone offset. LocalOf shifts an
 * instant by the offset, the day and the time of day are split apart on that local scale, and
 * UtcOf shifts back by the same offset. WithTimeOfDay and WithDate each replace one of the two
 * parts and keep the other.
 */
#include "clock/standard_time.h"

namespace horodial {

namespace {

namespace chr = std::chrono;

using LocalInstant = chr::local_time<chr::nanoseconds>;

constexpr int kHoursPerDay = 24;
constexpr int kLargestEastward = 12;

LocalInstant LocalOf(UtcInstant instant, std::int16_t zoneOffset) {
  return LocalInstant{instant.time_since_epoch() + UtcOffsetOf(zoneOffset)};
}

UtcInstant UtcOf(LocalInstant local, std::int16_t zoneOffset) {
  return UtcInstant{local.time_since_epoch() - UtcOffsetOf(zoneOffset)};
}

// A day past the end of its month runs on into the next, so 31 June becomes 1 July; SetDosDate
// rules such dates out beforehand.
chr::local_days LocalDay(int year, int month, int day) {
  return chr::local_days{chr::year_month_day{chr::year{year},
                                             chr::month{static_cast<unsigned>(month)},
                                             chr::day{static_cast<unsigned>(day)}}};
}

}  // namespace

chr::hours UtcOffsetOf(std::int16_t zoneOffset) {
  const int hours = zoneOffset % kHoursPerDay;
  // An offset of 12 stays at +12, while 13 becomes 13 - 24 = -11.
  return chr::hours{hours > kLargestEastward ? hours - kHoursPerDay : hours};
}

DosTime TimeOfDayIn(UtcInstant instant, std::int16_t zoneOffset) {
  const LocalInstant local = LocalOf(instant, zoneOffset);
  // Rounding down to the day keeps the remainder from going negative, even for instants before
  // 1970.
  const chr::hh_mm_ss<chr::nanoseconds> parts{local - chr::floor<chr::days>(local)};
  return DosTime{static_cast<int>(parts.hours().count()), static_cast<int>(parts.minutes().count()),
                 static_cast<int>(parts.seconds().count()),
                 static_cast<int>(parts.subseconds().count() / 10'000'000)};
}

DosDate DateIn(UtcInstant instant, std::int16_t zoneOffset) {
  const chr::local_days day = chr::floor<chr::days>(LocalOf(instant, zoneOffset));
  const chr::year_month_day date{day};
  return DosDate{static_cast<int>(date.year()),
                 static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())),
                 static_cast<int>(chr::weekday{day}.c_encoding())};
}

UtcInstant WithTimeOfDay(UtcInstant now, std::int16_t zoneOffset, const DosTime& time) {
  // The day is taken after the shift: at 02:00 UTC on 5 July with offset 20, it is still 4 July,
  // 22:00 local time.
  const chr::local_days day = chr::floor<chr::days>(LocalOf(now, zoneOffset));
  const LocalInstant local = day + chr::hours{time.hour} + chr::minutes{time.minute} +
                             chr::seconds{time.second} + chr::milliseconds{time.hundredths * 10};
  return UtcOf(local, zoneOffset);
}

UtcInstant WithDate(UtcInstant now, std::int16_t zoneOffset, int year, int month, int day) {
  const LocalInstant local = LocalOf(now, zoneOffset);
  const auto timeOfDay = local - chr::floor<chr::days>(local);
  return UtcOf(LocalDay(year, month, day) + timeOfDay, zoneOffset);
}

}  // namespace horodial
