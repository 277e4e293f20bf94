#pragma once
// Calendar arithmetic on the decoded time signal: the minute advance of the
// zero-seconds mode, the year search from 1987, and the local date.

#include <cstdint>

#include "base/failure.h"
#include "base/run_mode.h"
#include "base/step_numbers.h"
#include "clock/decoded_signal.h"

namespace horodial {

// Step numbers of the clock setting. Nothing here raises a numbered failure;
// the caller puts the step that a result names in force.
inline constexpr StepNumber kDecodingStep = kLineOpenStep;  // up to and including the year search
inline constexpr StepNumber kMonthTableStep = kReportStep;  // from the month-length table on
inline constexpr StepNumber kMinuteAdvanceStep = kProceduresStep;  // AdvanceOneMinute

inline constexpr std::int16_t kFirstSearchYear = 1987;
inline constexpr float kMjdBeforeFirstYear = 46795.0f;  // 31 December 1986

enum class DateCheck {
  kAccepted,
  kDayOfYearNotPositive,
  kFieldsDisagree,  // mjd is not day dayOfYear of any year from 1987 on
  kDayBeyondYear,   // dayOfYear past the last day of the year found
  kDateOutOfRange,  // a year after 2099 (or another value outside the date checks)
};

struct LocalDateResult {
  DateCheck check = DateCheck::kAccepted;
  StepNumber step = kDecodingStep;  // the step in force when the derivation stopped
};

// The leap rule: divisible by 4, which is right for every year accepted.
bool DivisibleByFour(int year);

struct YearSearchResult {
  std::int16_t year;
  bool fieldsAgree;  // the search landed on mjd exactly
};

// Steps from day dayOfYear of 1987 a year at a time while that day's date
// is before mjd.
YearSearchResult SearchYear(float mjd, std::int16_t dayOfYear);

// "31,28,31,30,31,30,31,31,30,31,30,31", February one longer in a leap year.
MonthLengthTable MonthLengths(Flag leapYear);

// Raises the decoded UTC time by one minute, carrying into the hour, the
// day and New Year. Reads and writes mjd, dayOfYear, utcHour, minuteText and
// secondText; secondText keeps its number, re-written as two digits.
void AdvanceOneMinute(DecodedSignal& signal);

// Finds localYear, leapYear, monthLength, localMonth and localDay from mjd,
// dayOfYear and hourText, moving mjd and dayOfYear back one day when the
// local time still belongs to the previous UTC day.
LocalDateResult DeriveLocalDate(std::int16_t zoneOffset, DecodedSignal& signal);

}  // namespace horodial
