/*
 * Checks how a received UTC line becomes a local time and date. A line goes through
 * DecodeTimeSignal, which fills a DecodedSignal and in zero-seconds mode moves it on by a minute;
 * DeriveLocalDate then works on the same record, so the decoding has to come first. Tables of
 * hand-picked lines pin the roll-back to the previous day, the refusals and the carries. The last
 * tests sweep many dates, times and standards and compare the outcome with the calendar of
 * std::chrono, which the helpers also use to build the lines.
 */
#include "clock/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "clock/time_signal.h"

namespace horodial {
namespace {

using namespace std::chrono;

// A standard is given as the hours to add to UTC, modulo 24: 18 means 24 - 18 = 6 hours behind,
// and 20 means 4. Universal time is 0 and must not be read as 24 hours behind, which is why
// CheckCall treats it apart.
constexpr std::int16_t kUniversal = 0;
constexpr std::int16_t kCentralStandard = 18;
constexpr std::int16_t kEasternStandard = 19;
constexpr std::int16_t kEasternDaylight = 20;
constexpr std::int16_t kStandards[] = {0, 16, 17, 18, 19, 20};
constexpr std::int16_t kZeroSecondsOff = 0;
// With this value DecodeTimeSignal moves the time to the next minute but keeps the received
// second, from which the countdown to that minute is worked out.
constexpr std::int16_t kZeroSecondsOn = -1;

// The civil calendar of the standard library is the reference.
int Mjd(sys_days day) { return (day - sys_days{1858y / November / 17}).count(); }
int Mjd(year_month_day date) { return Mjd(sys_days{date}); }
// 1 January is day 1, not day 0, hence the added 1: 4 July 1989 lies 184 days after New Year and
// is day 185.
int DayOfYear(sys_days day) {
  return (day - sys_days{year_month_day{day}.year() / January / 1}).count() + 1;
}
int DayOfYear(year_month_day date) { return DayOfYear(sys_days{date}); }

// The day number and the day of the year are taken as given, so that tests can write pairs that
// contradict each other. The fixed widths matter to callers: the first 10 characters are the two
// date fields with their blanks, and the first 20 are the line without its carriage return.
std::string SignalLine(int mjd, int dayOfYear, int hour, int minute, int second) {
  char text[64];
  std::snprintf(text, sizeof text, "%05d %03d %02d%02d%02d UTC\r", mjd, dayOfYear, hour, minute,
                second);
  return text;
}

// Both date fields come from one date and therefore agree.
std::string SignalLine(year_month_day date, int hour, int minute, int second) {
  return SignalLine(Mjd(date), DayOfYear(date), hour, minute, second);
}

// Decodes a line that must pass its time checks, then derives the date.
LocalDateResult DecodeAndDerive(const std::string& line, std::int16_t zoneOffset,
                                std::int16_t countdownDelay, DecodedSignal& signal) {
  // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
  // After a refused line the derivation still runs, and its result may add further failures.
  EXPECT_EQ(DecodeTimeSignal(line, zoneOffset, countdownDelay, signal), SignalCheck::kAccepted)
      << line;
  return DeriveLocalDate(zoneOffset, signal);
}

// An impossible month or day is not caught here; it simply compares unequal to the expected date.
year_month_day LocalDate(const DecodedSignal& signal) {
  return year{signal.localYear} / signal.localMonth / signal.localDay;
}

// A record that an earlier call of the run left behind.
DecodedSignal AfterAnEarlierCall() {
  DecodedSignal signal;
  signal.localYear = 1990;
  signal.localMonth = 5;
  signal.localDay = 17;
  return signal;
}

// Hour 2 plus the offset 20 is 22. The sum stays below 24, so local midnight has not yet passed
// and the date is the day before the one in the line: 4 July becomes 3 July, at 22:30:45.
TEST(CalendarDeriveLocalDate, WorkedExampleFallsOnThePreviousUtcDay) {
  DecodedSignal signal;
  const LocalDateResult result =
      DecodeAndDerive("47711 185 023045 UTC\r", kEasternDaylight, kZeroSecondsOff, signal);
  EXPECT_EQ(result.check, DateCheck::kAccepted);
  // An accepted date has gone through the month table, and the step records that it got that far.
  EXPECT_EQ(result.step, kMonthTableStep);
  EXPECT_EQ(signal.hourText + ":" + signal.minuteText + ":" + signal.secondText, "22:30:45");
  EXPECT_EQ(signal.localYear, 1989);
  EXPECT_EQ(signal.leapYear, kFalse);
  // The table is indexed by month number from 1, so 2 is February.
  EXPECT_EQ(signal.monthLength[2], 28);
  EXPECT_EQ(LocalDate(signal), 1989y / July / 3);
  // The report shows the date fields moved back with the local date.
  EXPECT_EQ(signal.mjd, 47710.0f);
  EXPECT_EQ(signal.dayOfYear, 184);
  EXPECT_EQ(Mjd(1989y / July / 4), 47711) << "the line's own date";
}

// The day number within the old year depends on that year's length, while the leap flag remains
// that of the UTC year. From 1 January 1993 the result is day 366 of 1992 with the leap flag off,
// so the flag must not be read as describing the local year after a roll-back.
TEST(CalendarDeriveLocalDate, NewYearRollBackGivesTheLastDayOfThePreviousYear) {
  struct Case {
    year_month_day utcDate;
    std::int16_t zoneOffset;
    int utcHour;
    std::int16_t dayOfYear;  // of 31 December, the local date
  };
  const Case cases[] = {
      {1993y / January / 1, kCentralStandard, 1, 366},  // the New Year example
      {1992y / January / 1, kEasternDaylight, 3, 365},
      {1989y / January / 1, kEasternStandard, 4, 366},
      {2001y / January / 1, 16, 7, 366},
      {1988y / January / 1, kEasternDaylight, 0, 365},
  };
  for (const Case& c : cases) {
    const std::string line = SignalLine(c.utcDate, c.utcHour, 30, 0);
    // Starting from a filled record shows that the old year, month and day are all replaced.
    DecodedSignal signal = AfterAnEarlierCall();
    EXPECT_EQ(DecodeAndDerive(line, c.zoneOffset, kZeroSecondsOff, signal).check,
              DateCheck::kAccepted)
        << line;
    EXPECT_EQ(LocalDate(signal), (c.utcDate.year() - years{1}) / December / 31) << line;
    EXPECT_EQ(signal.dayOfYear, c.dayOfYear) << line;
    // Day numbers are small enough for a float to hold them exactly, so comparing for equality is
    // sound.
    EXPECT_EQ(signal.mjd, static_cast<float>(Mjd(c.utcDate) - 1)) << line;
    // The leap flag and month table stay those of the year the search found.
    EXPECT_EQ(signal.leapYear, static_cast<int>(c.utcDate.year()) % 4 == 0 ? kTrue : kFalse)
        << line;
  }
  DecodedSignal example;
  DecodeAndDerive("48988 001 013000 UTC\r", kCentralStandard, kZeroSecondsOff, example);
  EXPECT_EQ(example.hourText, "19");
  EXPECT_EQ(LocalDate(example), 1992y / December / 31);
  EXPECT_EQ(example.dayOfYear, 366);
  EXPECT_EQ(example.mjd, 48987.0f);
}

// At 02:15 UTC eastern daylight time is 22:15 on the day before, so each row rolls back. 1 March
// 1988 is day 61 and becomes day 60, which is 29 February in a leap year; in 1989 day 60 becomes
// day 59, 28 February.
TEST(CalendarDeriveLocalDate, RollBackAcrossMonthEndsAndLeapDays) {
  const std::pair<year_month_day, year_month_day> cases[] = {
      {1988y / March / 1, 1988y / February / 29},     {1989y / March / 1, 1989y / February / 28},
      {2000y / March / 1, 2000y / February / 29},     {2096y / March / 1, 2096y / February / 29},
      {1989y / August / 1, 1989y / July / 31},        {1989y / May / 1, 1989y / April / 30},
      {1988y / December / 31, 1988y / December / 30}, {1988y / March / 2, 1988y / March / 1},
  };
  for (const auto& [utcDate, localDate] : cases) {
    const std::string line = SignalLine(utcDate, 2, 15, 0);
    DecodedSignal signal;
    EXPECT_EQ(DecodeAndDerive(line, kEasternDaylight, kZeroSecondsOff, signal).check,
              DateCheck::kAccepted)
        << line;
    EXPECT_EQ(LocalDate(signal), localDate) << line;
    EXPECT_EQ(signal.dayOfYear, DayOfYear(localDate)) << line;
  }
}

TEST(CalendarDeriveLocalDate, RollBackOnlyBeforeTheStandardsMidnight) {
  struct Case {
    std::int16_t zoneOffset;
    int utcHour;
    bool previousDay;
  };
  // The rows stand on both sides of local midnight, where hour plus offset reaches 24: 3 + 20 = 23
  // is still the previous day, 4 + 20 = 24 is not. Universal time keeps its date even at hour 0,
  // though 0 + 0 is below 24.
  const Case cases[] = {
      {kUniversal, 0, false},
      {kUniversal, 23, false},
      {kEasternDaylight, 3, true},
      {kEasternDaylight, 4, false},
      {kEasternDaylight, 0, true},
      {kEasternStandard, 4, true},
      {kEasternStandard, 5, false},
      {16, 7, true},
      {16, 8, false},
      {kCentralStandard, 23, false},
  };
  const year_month_day utcDate = 1989y / July / 4;
  for (const Case& c : cases) {
    DecodedSignal signal;
    DecodeAndDerive(SignalLine(utcDate, c.utcHour, 0, 0), c.zoneOffset, kZeroSecondsOff, signal);
    const year_month_day expected = c.previousDay ? 1989y / July / 3 : utcDate;
    EXPECT_EQ(LocalDate(signal), expected) << c.zoneOffset << " " << c.utcHour;
  }
}

TEST(CalendarDeriveLocalDate, DayOfYearAndMjdThatDisagreeFailBeforeTheMonthTable) {
  const year_month_day date = 1989y / July / 4;
  // Day 185 fits 47711 because 1989 begins after 47526. An offset of 365 is left out on purpose:
  // it would make a valid pair, 4 July 1990. 364 misses that by one day and has to fail.
  for (const int offBy : {-1, 1, 2, -2, 364, -100, 10000}) {
    const std::string line = SignalLine(Mjd(date) + offBy, DayOfYear(date), 2, 30, 45);
    DecodedSignal signal = AfterAnEarlierCall();
    const LocalDateResult result = DecodeAndDerive(line, kEasternDaylight, kZeroSecondsOff, signal);
    EXPECT_EQ(result.check, DateCheck::kFieldsDisagree) << line;
    EXPECT_EQ(result.step, kDecodingStep) << line;
    EXPECT_EQ(LocalDate(signal), 1990y / May / 17) << line << ": earlier date left as it was";
    // At 02:30 this standard would roll the date back, so an unchanged day 185 shows that the
    // refusal comes before the roll-back.
    EXPECT_EQ(signal.dayOfYear, DayOfYear(date)) << line << ": no roll-back";
  }
}

TEST(CalendarDeriveLocalDate, FirstAcceptedDateIsNewYear1987) {
  struct Case {
    const char* line;
    DateCheck check;
  };
  // A pair that is right in itself but lies before 1987 is refused in the same way as a
  // contradictory one: 46795 with day 365 truly is 31 December 1986. The result cannot tell the
  // two apart.
  const Case cases[] = {
      {"46796 001 120000 UTC\r", DateCheck::kAccepted},        // 1 January 1987
      {"46795 365 120000 UTC\r", DateCheck::kFieldsDisagree},  // 31 December 1986
      {"46795 001 120000 UTC\r", DateCheck::kFieldsDisagree},
      {"46430 365 120000 UTC\r", DateCheck::kFieldsDisagree},  // 31 December 1985
      {"00001 001 120000 UTC\r", DateCheck::kFieldsDisagree},
  };
  for (const Case& c : cases) {
    DecodedSignal signal;
    EXPECT_EQ(DecodeAndDerive(c.line, kUniversal, kZeroSecondsOff, signal).check, c.check)
        << c.line;
  }
  EXPECT_EQ(Mjd(1987y / January / 1), 46796);
  EXPECT_EQ(Mjd(1986y / December / 31), 46795);
  DecodedSignal first;
  DecodeAndDerive("46796 001 120000 UTC\r", kUniversal, kZeroSecondsOff, first);
  EXPECT_EQ(LocalDate(first), 1987y / January / 1);
}

TEST(CalendarDeriveLocalDate, RefusedDayNumbersAndYears) {
  struct Case {
    std::string line;
    std::int16_t zoneOffset;
    DateCheck check;
    StepNumber step;
  };
  // The first two rows show that a day field without a number is reported like day 000. For day
  // 366 of 1987 the sum 46795 + 366 = 47161 matches the received number, so the search finds 1987
  // and only the year's length refuses it; day 999 is the same case further out. The last rows
  // mark the upper end: 1 January 2100 is refused at noon but taken at 01:00 eastern standard
  // time, where it is still 31 December 2099.
  const Case cases[] = {
      {"47711 000 023045 UTC\r", kUniversal, DateCheck::kDayOfYearNotPositive, kDecodingStep},
      {"47711 UTC 023045 UTC\r", kUniversal, DateCheck::kDayOfYearNotPositive, kDecodingStep},
      // Day 366 of 1987 lands on the right number but lies past the year's end.
      {SignalLine(Mjd(1988y / January / 1), 366, 12, 0, 0), kUniversal, DateCheck::kDayBeyondYear,
       kMonthTableStep},
      {SignalLine(46795 + 999, 999, 12, 0, 0), kUniversal, DateCheck::kDayBeyondYear,
       kMonthTableStep},
      {SignalLine(2099y / December / 31, 12, 0, 0), kUniversal, DateCheck::kAccepted,
       kMonthTableStep},
      {SignalLine(2100y / January / 1, 12, 0, 0), kUniversal, DateCheck::kDateOutOfRange,
       kMonthTableStep},
      {SignalLine(2100y / March / 1, 12, 0, 0), kEasternStandard, DateCheck::kDateOutOfRange,
       kMonthTableStep},
      // Rolled back into 2099 the date is taken without the date checks.
      {SignalLine(2100y / January / 1, 1, 0, 0), kEasternStandard, DateCheck::kAccepted,
       kMonthTableStep},
  };
  for (const Case& c : cases) {
    DecodedSignal signal;
    const LocalDateResult result = DecodeAndDerive(c.line, c.zoneOffset, kZeroSecondsOff, signal);
    EXPECT_EQ(result.check, c.check) << c.line;
    EXPECT_EQ(result.step, c.step) << c.line;
  }
}

// That the test returns at all is part of the check. A search that ended only on a match would run
// on for infinity, which no year reaches, and for NaN, which equals nothing.
TEST(CalendarYearSearch, StopsForValuesNoLineCanHold) {
  const float values[] = {1.0e9f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), -1.0e9f};
  for (const float mjd : values) EXPECT_FALSE(SearchYear(mjd, 1).fieldsAgree) << mjd;
  // The bound must not cut the range short: the last day of 2099 is still found.
  EXPECT_EQ(SearchYear(static_cast<float>(Mjd(2099y / December / 31)), 365).year, 2099);
}

TEST(CalendarMonthLengths, TwelveMonthsMakeTheYear) {
  const MonthLengthTable common = MonthLengths(kFalse);
  const MonthLengthTable leap = MonthLengths(kTrue);
  int commonDays = 0;
  int leapDays = 0;
  for (unsigned m = 1; m <= 12; ++m) {
    // 2001 is a common year, so its month ends are the reference for the common table. The leap
    // table is checked by its total and by February alone.
    const year_month_day_last last{2001y / month{m} / std::chrono::last};
    EXPECT_EQ(common[m], static_cast<int>(static_cast<unsigned>(last.day()))) << m;
    commonDays += common[m];
    leapDays += leap[m];
  }
  EXPECT_EQ(commonDays, 365);
  EXPECT_EQ(leapDays, 366);
  EXPECT_EQ(leap[2], 29);
  // 2100 belongs here although it is no leap year in the civil calendar. The plain rule of four
  // agrees with that calendar from 1987 to 2099, since 2000 is a leap year, and later dates are
  // refused.
  for (const int year : {1988, 1992, 2000, 2096, 2100}) EXPECT_TRUE(DivisibleByFour(year)) << year;
  for (const int year : {1987, 1989, 1999, 2099}) EXPECT_FALSE(DivisibleByFour(year)) << year;
}

// Universal time keeps the standard's roll-back out of the picture, so changes to the date come
// from the added minute alone. 23:59:50 on day 365 gives day 1 in 1989 but day 366 in 1988, and
// the day number rises by 1 in both.
TEST(CalendarAdvanceOneMinute, CarriesIntoHourDayAndYear) {
  struct Case {
    year_month_day utcDate;
    const char* time;  // "HHMMSS" as received
    std::int16_t utcHour;
    const char* minuteText;
    year_month_day advancedDate;
  };
  const Case cases[] = {
      {1989y / July / 4, "023045", 2, "31", 1989y / July / 4},
      {1989y / July / 4, "025945", 3, "00", 1989y / July / 4},
      {1989y / July / 4, "235900", 0, "00", 1989y / July / 5},
      {1989y / December / 31, "235950", 0, "00", 1990y / January / 1},    // day 365, not by 4
      {1988y / December / 30, "235950", 0, "00", 1988y / December / 31},  // day 365 -> 366
      {1988y / December / 31, "235950", 0, "00", 1989y / January / 1},    // day 366 -> 1
      {1988y / December / 31, "120000", 12, "01", 1988y / December / 31},
  };
  for (const Case& c : cases) {
    // Keeps the two date fields and puts the row's own time text in place of the midnight written
    // by SignalLine.
    const std::string line = SignalLine(c.utcDate, 0, 0, 0).substr(0, 10) + c.time + " UTC\r";
    DecodedSignal signal;
    ASSERT_EQ(DecodeTimeSignal(line, kUniversal, kZeroSecondsOn, signal), SignalCheck::kAccepted)
        << line;
    EXPECT_EQ(signal.utcHour, c.utcHour) << line;
    EXPECT_EQ(signal.minuteText, c.minuteText) << line;
    // The second stays as received: 02:30:45 becomes 02:31 with 45 still in the record, as the
    // countdown needs it.
    EXPECT_EQ(signal.secondText, std::string(c.time).substr(4)) << line;
    EXPECT_EQ(signal.dayOfYear, DayOfYear(c.advancedDate)) << line;
    EXPECT_EQ(signal.mjd, static_cast<float>(Mjd(c.advancedDate))) << line;
  }
}

// The record is filled by hand to reach values that the calendar does not have. Hour 24 is tested
// even when the minute did not carry, so 24:10 becomes 00:11 of the next day, whereas 25:59
// becomes 26:00 and stays. Passing the year's end sets day 1 and minute 00 but leaves the day
// number alone, as in the rows for days 366 and 367.
TEST(CalendarAdvanceOneMinute, TestsOnlyExactCarryValues) {
  struct Case {
    std::int16_t dayOfYear;
    std::int16_t utcHour;
    const char* minuteText;
    std::int16_t advancedDay;
    std::int16_t advancedHour;
    const char* advancedMinute;
    float mjdRaisedBy;
  };
  const float mjd = static_cast<float>(Mjd(1989y / July / 4));
  const Case cases[] = {
      {185, 24, "10", 186, 0, "11", 1.0f},   // a received hour 24 moves to the next day
      {185, 25, "59", 185, 26, "00", 0.0f},  // no carry past 24 itself
      {185, 2, "75", 185, 2, "76", 0.0f},    // a minute above 59 is just raised
      {367, 2, "10", 1, 2, "00", 0.0f},      // day 367 becomes New Year's Day, minute 00
      {366, 2, "10", 1, 2, "00", 0.0f},      // a day 366 in 1989 likewise
      {400, 23, "59", 401, 0, "00", 1.0f},
  };
  for (const Case& c : cases) {
    DecodedSignal signal;
    signal.mjd = mjd;
    signal.dayOfYear = c.dayOfYear;
    signal.utcHour = c.utcHour;
    signal.minuteText = c.minuteText;
    // One digit, to show that the second is padded to two even though its value does not change.
    signal.secondText = "7";
    AdvanceOneMinute(signal);
    EXPECT_EQ(signal.dayOfYear, c.advancedDay) << c.dayOfYear << " " << c.utcHour;
    EXPECT_EQ(signal.utcHour, c.advancedHour) << c.dayOfYear << " " << c.utcHour;
    EXPECT_EQ(signal.minuteText, c.advancedMinute) << c.dayOfYear << " " << c.utcHour;
    EXPECT_EQ(signal.secondText, "07");
    EXPECT_EQ(signal.mjd, mjd + c.mjdRaisedBy) << c.dayOfYear << " " << c.utcHour;
  }
  // Day 366 of a year divisible by 4 exists and is kept.
  DecodedSignal leapDay;
  // The year is known only through the day number here. With 4 July 1989 the same day 366 was
  // turned into day 1; with the last day of 1988 it stays.
  leapDay.mjd = static_cast<float>(Mjd(1988y / December / 31));
  leapDay.dayOfYear = 366;
  leapDay.minuteText = "10";
  AdvanceOneMinute(leapDay);
  EXPECT_EQ(leapDay.dayOfYear, 366);
  EXPECT_EQ(leapDay.minuteText, "11");
}

// One call checked against the civil calendar: the time the clock is set to
// and the local date, from a UTC instant, a standard and the zero-seconds mode.
std::string CheckCall(sys_seconds utc, std::int16_t zoneOffset, bool zeroSeconds) {
  const sys_days utcDay = floor<days>(utc);
  const hh_mm_ss<seconds> received{utc - utcDay};
  const std::string line = SignalLine(
      Mjd(utcDay), DayOfYear(utcDay), static_cast<int>(received.hours().count()),
      static_cast<int>(received.minutes().count()), static_cast<int>(received.seconds().count()));
  // A full minute also moves on: 23:59:00 is set at 00:00:00 of the next day, after a countdown of
  // 60 seconds, and 02:30:45 at 02:31:00 after 15.
  const sys_seconds setAt = zeroSeconds ? floor<minutes>(utc) + minutes{1} : utc;
  const sys_seconds local = setAt - hours{zoneOffset == 0 ? 0 : 24 - zoneOffset};
  const sys_days localDay = floor<days>(local);
  const hh_mm_ss<seconds> localTime{local - localDay};

  DecodedSignal signal;
  const SignalCheck timeCheck =
      DecodeTimeSignal(line, zoneOffset, zeroSeconds ? kZeroSecondsOn : kZeroSecondsOff, signal);
  const std::string shownSecond = zeroSeconds ? "00" : ZeroPadded(localTime.seconds().count(), 2);
  // In zero-seconds mode the record still holds the received second, so the countdown is checked
  // instead: added to the received instant, it must land exactly on the minute set.
  const bool timeRight = timeCheck == SignalCheck::kAccepted &&
                         signal.hourText == ZeroPadded(localTime.hours().count(), 2) &&
                         signal.minuteText == ZeroPadded(localTime.minutes().count(), 2) &&
                         (zeroSeconds ? utc + seconds{CountdownLength(signal)} == setAt
                                      : signal.secondText == shownSecond);
  // A local date after 2099 is refused; one rolled back into 2099 is not.
  const DateCheck dateCheck = DeriveLocalDate(zoneOffset, signal).check;
  // For a refused date only the refusal is compared, because the date fields are then not expected
  // to hold the local date.
  const bool dateRight = year_month_day{localDay}.year() > 2099y
                             ? dateCheck == DateCheck::kDateOutOfRange
                             : dateCheck == DateCheck::kAccepted &&
                                   LocalDate(signal) == year_month_day{localDay} &&
                                   signal.mjd == static_cast<float>(Mjd(localDay)) &&
                                   signal.dayOfYear == DayOfYear(localDay);
  // An empty string means that all agreed; CheckCalls relies on this.
  if (timeRight && dateRight) return {};
  std::ostringstream out;
  out << line.substr(0, 20) << " zone " << zoneOffset << (zeroSeconds ? " zero-seconds" : "")
      << ": got " << signal.hourText << ":" << signal.minuteText << ":" << signal.secondText << " "
      << signal.localYear << "-" << signal.localMonth << "-" << signal.localDay << " day "
      << signal.dayOfYear << " mjd " << signal.mjd;
  return out.str();
}

void CheckCalls(const std::vector<sys_days>& dates, const std::vector<seconds>& times) {
  int failures = 0;
  for (const sys_days day : dates) {
    for (const seconds time : times) {
      for (const std::int16_t zoneOffset : kStandards) {
        for (const bool zeroSeconds : {false, true}) {
          const std::string mismatch = CheckCall(day + time, zoneOffset, zeroSeconds);
          // The order of the two conditions matters: only a mismatch raises the count. The first
          // ten are printed and the rest just counted, so a general fault does not flood the
          // output, and the total is checked at the end.
          if (!mismatch.empty() && ++failures <= 10) ADD_FAILURE() << mismatch;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(CalendarAgainstCivilCalendar, YearEndsAndLeapDaysOfEveryAcceptedYear) {
  std::vector<sys_days> dates;
  for (int y = 1987; y <= 2099; ++y) {
    const year yy{y};
    for (const year_month_day date : {yy / January / 1, yy / February / 28, yy / March / 1,
                                      yy / July / 4, yy / December / 31}) {
      dates.push_back(sys_days{date});
    }
    // In common years this repeats 28 February, which costs time but changes nothing.
    dates.push_back(sys_days{yy / February / last});
  }
  // Lies just past the accepted range, so western standards still roll it back into 2099 while
  // universal time has to be refused.
  dates.push_back(sys_days{2100y / January / 1});
  // The times sit on both sides of the local midnights. 03:59:30 is 23:59:30 of the day before in
  // eastern daylight time, but in zero-seconds mode it is set at 04:00, which is already midnight
  // of the line's own date.
  const std::vector<seconds> times{hours{0},
                                   hours{3} + minutes{59} + seconds{30},
                                   hours{4},
                                   hours{7} + minutes{59} + seconds{59},
                                   hours{8},
                                   hours{19} + minutes{59} + seconds{59},
                                   hours{23} + minutes{59},
                                   hours{23} + minutes{59} + seconds{59}};
  CheckCalls(dates, times);
}

TEST(CalendarAgainstCivilCalendar, EveryDayOfFourYears) {
  std::vector<sys_days> dates;
  // The first accepted year, a leap year, the common year after it, and a century year that is a
  // leap year.
  for (const int y : {1987, 1988, 1989, 2000}) {
    for (sys_days day = sys_days{year{y} / 1 / 1}; day <= sys_days{year{y} / 12 / 31};
         day += days{1}) {
      dates.push_back(day);
    }
  }
  // The three times cover an ordinary evening roll-back, a minute that carries into the next UTC
  // day, and the last second before midnight in eastern standard time.
  CheckCalls(dates, {hours{2} + minutes{30} + seconds{45}, hours{23} + minutes{59} + seconds{0},
                     hours{4} + minutes{59} + seconds{59}});
}

}  // namespace
}  // namespace horodial
