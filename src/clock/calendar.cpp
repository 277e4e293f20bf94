#include "clock/calendar.h"

#include <limits>

#include "base/ascii_text.h"

namespace horodial {

namespace {

constexpr std::array<std::int16_t, 12> kMonthLengths{31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};

// The search stops here at the latest: a 16-bit year, and day numbers that a
// single-precision float still holds exactly. Five-digit dates end far below.
constexpr std::int16_t kLastSearchYear = std::numeric_limits<std::int16_t>::max();

// A local hour at or above the zone offset comes only from a UTC hour before
// the standard's midnight, so the local date is the UTC date before.
bool LocalDateIsPreviousUtcDay(std::int16_t zoneOffset, const std::string& hourText) {
  return zoneOffset != 0 && FieldNumber(hourText) >= zoneOffset;
}

bool FindMonthAndDay(DecodedSignal& signal) {
  int count = 0;
  for (std::int16_t month = 1; month <= 12; ++month) {
    for (std::int16_t day = 1; day <= signal.monthLength[month]; ++day) {
      if (++count == signal.dayOfYear) {
        signal.localMonth = month;
        signal.localDay = day;
        return true;
      }
    }
  }
  return false;
}

bool DateInRange(const DecodedSignal& signal) {
  return signal.localDay > 0 && signal.localMonth > 0 && signal.localYear >= 1980 &&
         signal.localDay <= 31 && signal.localMonth <= 12 && signal.localYear <= 2099;
}

// The roll-back crossed New Year: 31 December of the year before.
void EndOfPreviousYear(DecodedSignal& signal) {
  --signal.localYear;
  signal.localDay = 31;
  signal.localMonth = 12;
  signal.dayOfYear = DivisibleByFour(signal.localYear) ? 366 : 365;
}

}  // namespace

bool DivisibleByFour(int year) { return year % 4 == 0; }

YearSearchResult SearchYear(float mjd, std::int16_t dayOfYear) {
  std::int16_t year = kFirstSearchYear;
  float dayInYear = kMjdBeforeFirstYear + static_cast<float>(dayOfYear);
  while (dayInYear < mjd && year < kLastSearchYear) {
    dayInYear += DivisibleByFour(year) ? 366.0f : 365.0f;
    ++year;
  }
  // The loop ends at or past mjd; only landing on it exactly agrees.
  return {year, dayInYear == mjd};
}

MonthLengthTable MonthLengths(Flag leapYear) {
  MonthLengthTable lengths{};
  for (std::size_t month = 1; month <= 12; ++month) lengths[month] = kMonthLengths[month - 1];
  if (leapYear != kFalse) ++lengths[2];
  return lengths;
}

void AdvanceOneMinute(DecodedSignal& signal) {
  const auto second = static_cast<std::int16_t>(FieldNumber(signal.secondText));
  auto minute = static_cast<std::int16_t>(FieldNumber(signal.minuteText) + 1);
  std::int16_t day = signal.dayOfYear;
  float mjd = signal.mjd;
  if (minute == 60) {
    minute = 0;
    ++signal.utcHour;
  }
  if (signal.utcHour == 24) {
    signal.utcHour = 0;
    day = static_cast<std::int16_t>(signal.dayOfYear + 1);
    mjd = signal.mjd + 1.0f;
  }
  if (day == 367) {
    minute = 0;
    day = 1;
  }
  // Day 366 exists only in a year divisible by 4; otherwise it is New Year's Day.
  if (day == 366 && !DivisibleByFour(SearchYear(signal.mjd, signal.dayOfYear).year)) {
    minute = 0;
    day = 1;
  }
  signal.mjd = mjd;
  signal.dayOfYear = day;
  signal.minuteText = ZeroPadded(minute, 2);
  signal.secondText = ZeroPadded(second, 2);
}

LocalDateResult DeriveLocalDate(std::int16_t zoneOffset, DecodedSignal& signal) {
  if (signal.dayOfYear <= 0) return {DateCheck::kDayOfYearNotPositive, kDecodingStep};
  const YearSearchResult found = SearchYear(signal.mjd, signal.dayOfYear);
  if (!found.fieldsAgree) return {DateCheck::kFieldsDisagree, kDecodingStep};
  signal.localYear = found.year;
  signal.leapYear = DivisibleByFour(signal.localYear) ? kTrue : kFalse;
  signal.monthLength = MonthLengths(signal.leapYear);
  if (LocalDateIsPreviousUtcDay(zoneOffset, signal.hourText)) {
    --signal.dayOfYear;
    signal.mjd -= 1.0f;
  }
  if (signal.dayOfYear > 0) {
    if (!FindMonthAndDay(signal)) return {DateCheck::kDayBeyondYear, kMonthTableStep};
    if (!DateInRange(signal)) return {DateCheck::kDateOutOfRange, kMonthTableStep};
  }
  if (signal.dayOfYear == 0) EndOfPreviousYear(signal);
  return {DateCheck::kAccepted, kMonthTableStep};
}

}  // namespace horodial
