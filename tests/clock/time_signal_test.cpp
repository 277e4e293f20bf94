/*
 * Checks how a time-signal line is cut into fields by position, turned into local time and judged.
 * Decoding reads the date and time fields, in zero-seconds mode moves on to the next minute, adds
 * the zone offset to the hour, and then checks hour, minute and second in that order. The results
 * land in a DecodedSignal that the caller owns, and they are filled in even when a check fails.
 * The last test covers the number and padding helpers by themselves.
 */
#include "clock/time_signal.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ascii_text.h"

namespace horodial {
namespace {

constexpr std::int16_t kUniversal = 0;
// Offsets are hours to add, kept positive by counting round the day: 18 stands for six hours
// behind and 20 for four, so the sum with the UTC hour doesn't go below zero.
constexpr std::int16_t kCentralStandard = 18;
constexpr std::int16_t kEasternDaylight = 20;
constexpr std::int16_t kZeroSecondsOff = 0;
// Any value but zero turns the mode on; -1 is just the one used here.
constexpr std::int16_t kZeroSecondsOn = -1;

TEST(DecodeTimeSignal, WorkedExampleInEasternDaylightTime) {
  DecodedSignal signal;
  EXPECT_EQ(DecodeTimeSignal("47711 185 023045 UTC\r", kEasternDaylight, kZeroSecondsOff, signal),
            SignalCheck::kAccepted);
  EXPECT_EQ(signal.mjd, 47711.0f);
  EXPECT_EQ(signal.dayOfYear, 185);
  EXPECT_EQ(signal.utcHour, 2);
  EXPECT_EQ(signal.localHour, 22);
  EXPECT_EQ(signal.hourText, "22");
  EXPECT_EQ(signal.minuteText, "30");
  EXPECT_EQ(signal.secondText, "45");
}

TEST(DecodeTimeSignal, LocalHourAndHourCheckAcrossStandards) {
  struct Case {
    const char* line;
    std::int16_t zoneOffset;
    std::int16_t localHour;
    const char* hourText;
    SignalCheck check;
  };
  // A sum above 23 has 24 taken off once, not repeatedly: 13 + 18 = 31 gives 7, but 29 + 20 = 49
  // gives 25 and is refused. Turning this into a modulo would make the last three lines pass as
  // ordinary hours.
  const Case cases[] = {
      {"47711 185 023045 UTC", kUniversal, 2, "02", SignalCheck::kAccepted},
      {"47711 185 233045 UTC", kUniversal, 23, "23", SignalCheck::kAccepted},
      {"47711 185 033045 UTC", kEasternDaylight, 23, "23", SignalCheck::kAccepted},
      {"47711 185 043045 UTC", kEasternDaylight, 0, "00", SignalCheck::kAccepted},
      {"47711 185 133045 UTC", kCentralStandard, 7, "07", SignalCheck::kAccepted},
      // Hour 24 from the line is taken as 0 in Universal Time.
      {"47711 185 243045 UTC", kUniversal, 0, "00", SignalCheck::kAccepted},
      // A sum of 48 leaves 24, which this check lets through (the clock refuses it).
      {"47711 185 283045 UTC", kEasternDaylight, 24, "24", SignalCheck::kAccepted},
      {"47711 185 293045 UTC", kEasternDaylight, 25, "25", SignalCheck::kHourOutOfRange},
      {"47711 185 993045 UTC", kUniversal, 75, "75", SignalCheck::kHourOutOfRange},
  };
  for (const Case& c : cases) {
    DecodedSignal signal;
    EXPECT_EQ(DecodeTimeSignal(c.line, c.zoneOffset, kZeroSecondsOff, signal), c.check) << c.line;
    // The hour is compared for refused lines too, because it is stored before the check reports.
    EXPECT_EQ(signal.localHour, c.localHour) << c.line;
    EXPECT_EQ(signal.hourText, c.hourText) << c.line;
  }
}

TEST(DecodeTimeSignal, MinuteAndSecondChecksInOrder) {
  // 59 is the last value taken for both minute and second, so a leap second sent as 60 is refused.
  // In 496099 all three fields are bad, the hour as 49 - 24 = 25, and the hour is the one named.
  const std::pair<const char*, SignalCheck> cases[] = {
      {"47711 185 025959 UTC", SignalCheck::kAccepted},
      {"47711 185 000000 UTC", SignalCheck::kAccepted},
      {"47711 185 026000 UTC", SignalCheck::kMinuteOutOfRange},
      {"47711 185 029900 UTC", SignalCheck::kMinuteOutOfRange},
      {"47711 185 023060 UTC", SignalCheck::kSecondOutOfRange},
      {"47711 185 023099 UTC", SignalCheck::kSecondOutOfRange},
      // The first check that fails is the one reported.
      {"47711 185 496099 UTC", SignalCheck::kHourOutOfRange},
      {"47711 185 026099 UTC", SignalCheck::kMinuteOutOfRange},
  };
  for (const auto& [line, check] : cases) {
    DecodedSignal signal;
    EXPECT_EQ(DecodeTimeSignal(line, kUniversal, kZeroSecondsOff, signal), check) << line;
  }
}

TEST(DecodeTimeSignal, BlanksAndLettersInFields) {
  struct Case {
    const char* line;
    float mjd;
    std::int16_t dayOfYear;
    const char* minuteText;
    const char* secondText;
  };
  // Columns 12-13 hold the minute and 14-15 the second, so moving a blank by one place changes
  // which side of the digit it falls on. Number fields skip blanks, which turns "47 11" into 4711
  // and "1 5" into 15 without any error.
  const Case cases[] = {
      // A blank in front of a single digit becomes "0"; a blank behind it stays.
      {"47711 185 02 5 7 UTC", 47711.0f, 185, "05", "07"},
      {"47711 185 025 7  UTC", 47711.0f, 185, "5 ", "7 "},
      // Letters read as 0 where a number is read, and stay where text is kept.
      {"UTCUT 185 023045 UTC", 0.0f, 185, "30", "45"},
      {"47711 UTC 023045 UTC", 47711.0f, 0, "30", "45"},
      {"47711 185 025U45 UTC", 47711.0f, 185, "5U", "45"},
      // Blanks inside a number field are passed over.
      {"47 11 1 5 023045 UTC", 4711.0f, 15, "30", "45"},
  };
  for (const Case& c : cases) {
    DecodedSignal signal;
    EXPECT_EQ(DecodeTimeSignal(c.line, kUniversal, kZeroSecondsOff, signal), SignalCheck::kAccepted)
        << c.line;
    EXPECT_EQ(signal.mjd, c.mjd) << c.line;
    EXPECT_EQ(signal.dayOfYear, c.dayOfYear) << c.line;
    EXPECT_EQ(signal.minuteText, c.minuteText) << c.line;
    EXPECT_EQ(signal.secondText, c.secondText) << c.line;
  }
}

TEST(DecodeTimeSignal, LineCutShortReadsOnlyWhatItHolds) {
  DecodedSignal signal;
  // The line ends after the minute, so the second is an empty text; it counts as 0 and passes its
  // check.
  EXPECT_EQ(DecodeTimeSignal("47711 185 0230", kUniversal, kZeroSecondsOff, signal),
            SignalCheck::kAccepted);
  EXPECT_EQ(signal.minuteText, "30");
  EXPECT_EQ(signal.secondText, "");
  // The same signal is decoded into again, so the zeros below also show that 47711 and 185 from
  // the first line don't linger. The hour is 0 + 20.
  EXPECT_EQ(DecodeTimeSignal("", kEasternDaylight, kZeroSecondsOn, signal), SignalCheck::kAccepted);
  EXPECT_EQ(signal.mjd, 0.0f);
  EXPECT_EQ(signal.dayOfYear, 0);
  EXPECT_EQ(signal.hourText, "20");
}

TEST(DecodeTimeSignal, FailedCheckOverwritesTimeFieldsButNotTheEarlierDate) {
  DecodedSignal signal;
  // Stands for the date left by an earlier line, with values the new line could not produce by
  // itself, so that any write to them shows.
  signal.localYear = 1989;
  signal.localMonth = 7;
  signal.localDay = 3;
  EXPECT_EQ(DecodeTimeSignal("48000 100 126199 UTC", kUniversal, kZeroSecondsOff, signal),
            SignalCheck::kMinuteOutOfRange);
  // The minute 61 fails, yet the second after it is stored as well: all three texts are written
  // before the checks begin.
  EXPECT_EQ(signal.hourText, "12");
  EXPECT_EQ(signal.minuteText, "61");
  EXPECT_EQ(signal.secondText, "99");
  EXPECT_EQ(signal.dayOfYear, 100);
  EXPECT_EQ(signal.localYear, 1989);
  EXPECT_EQ(signal.localMonth, 7);
  EXPECT_EQ(signal.localDay, 3);
}

// Seconds of the day from "HH", "MM" and "SS" texts.
int SecondsOfDay(const std::string& hour, const std::string& minute, const std::string& second) {
  // Goes through FieldNumber so that blanks or letters count just as they do in the decoder.
  return (FieldNumber(hour) * 60 + FieldNumber(minute)) * 60 + FieldNumber(second);
}

TEST(TimeSignalZeroSeconds, ClockIsSetAtTheNextWholeMinute) {
  struct Case {
    const char* line;
    const char* minuteText;  // after the advance
    std::int16_t countdown;
  };
  // The countdown is 60 less the received second: 45 leaves 15 and 59 leaves 1. Second 00 gives
  // 60, not 0, because the minute has already been moved on and the clock must wait for it.
  const Case cases[] = {
      {"47711 185 023045 UTC\r", "31", 15},
      {"47711 185 023059 UTC\r", "31", 1},
      {"47711 185 023000 UTC\r", "31", 60},  // second 00 waits the full minute
      {"47711 185 023001 UTC\r", "31", 59},
  };
  for (const Case& c : cases) {
    const std::string line = c.line;
    DecodedSignal signal;
    ASSERT_EQ(DecodeTimeSignal(line, kEasternDaylight, kZeroSecondsOn, signal),
              SignalCheck::kAccepted)
        << line;
    EXPECT_EQ(signal.hourText, "22") << line;
    EXPECT_EQ(signal.minuteText, c.minuteText) << line;
    EXPECT_EQ(signal.secondText, line.substr(14, 2)) << line << ": the received second is kept";
    EXPECT_EQ(CountdownLength(signal), c.countdown) << line;
    // The announced local time at the mark, plus the countdown, is the time set (second 00).
    const int atMark = SecondsOfDay("22", line.substr(12, 2), line.substr(14, 2));
    EXPECT_EQ(atMark + CountdownLength(signal),
              SecondsOfDay(signal.hourText, signal.minuteText, "00"))
        << line;
  }
}

TEST(TimeSignalZeroSeconds, AnyNonZeroDelayCountsAsOn) {
  // Both ends of the 16-bit range are here, so a test for -1 or for positive values alone would
  // fail.
  const std::pair<std::int16_t, const char*> cases[] = {{0, "30"},  {-1, "31"},     {1, "31"},
                                                        {15, "31"}, {-32768, "31"}, {32767, "31"}};
  for (const auto& [delay, minuteText] : cases) {
    DecodedSignal signal;
    EXPECT_EQ(ZeroSecondsMode(delay), delay != 0);
    ASSERT_EQ(DecodeTimeSignal("47711 185 023045 UTC", kUniversal, delay, signal),
              SignalCheck::kAccepted);
    EXPECT_EQ(signal.minuteText, minuteText) << delay;
  }
}

TEST(TimeSignalZeroSeconds, AdvanceComesBeforeTheZoneAndTheChecks) {
  struct Case {
    const char* line;
    std::int16_t zoneOffset;
    const char* hourText;
    const char* minuteText;
    const char* secondText;
    SignalCheck check;
  };
  // In 025945 minute 59 becomes 00 and the hour 3, then 3 + 20 = 23. In 035945 the carry makes 4 +
  // 20 = 24, which wraps to 0; adding the zone first would leave the carry to push 23 up to 24.
  // The advance also rewrites the second, so "7 " comes out as "07", where plain decoding keeps
  // the blank.
  const Case cases[] = {
      // Minute 59 carries into the UTC hour, then the offset is added.
      {"47711 185 025945 UTC", kEasternDaylight, "23", "00", "45", SignalCheck::kAccepted},
      {"47711 185 035945 UTC", kEasternDaylight, "00", "00", "45", SignalCheck::kAccepted},
      // Blank-led fields are re-written as two digits by the advance.
      {"47711 185 02 5 7 UTC", kUniversal, "02", "06", "07", SignalCheck::kAccepted},
      {"47711 185 025 7  UTC", kUniversal, "02", "06", "07", SignalCheck::kAccepted},
      // A received minute of 60 or more is not carried and fails its check.
      {"47711 185 026045 UTC", kUniversal, "02", "61", "45", SignalCheck::kMinuteOutOfRange},
      {"47711 185 029945 UTC", kUniversal, "02", "100", "45", SignalCheck::kMinuteOutOfRange},
      {"47711 185 023075 UTC", kUniversal, "02", "31", "75", SignalCheck::kSecondOutOfRange},
  };
  for (const Case& c : cases) {
    DecodedSignal signal;
    EXPECT_EQ(DecodeTimeSignal(c.line, c.zoneOffset, kZeroSecondsOn, signal), c.check) << c.line;
    EXPECT_EQ(signal.hourText, c.hourText) << c.line;
    EXPECT_EQ(signal.minuteText, c.minuteText) << c.line;
    EXPECT_EQ(signal.secondText, c.secondText) << c.line;
  }
}

TEST(TimeSignalFields, NumbersAndTwoDigitTexts) {
  // Blanks are skipped wherever they stand, and reading stops at the first other character that is
  // not a digit: "4U5" gives 4 and "U45" gives 0. A carriage return is no blank here, so "\r5"
  // gives 0.
  const std::pair<const char*, std::int32_t> numbers[] = {
      {"", 0},     {"  ", 0},  {"07", 7},  {" 7", 7},        {"7 ", 7},
      {"1 2", 12}, {"4U5", 4}, {"U45", 0}, {"47711", 47711}, {"\r5", 0}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(FieldNumber(text), value) << text;
  // The width is a minimum, so 100 keeps its three digits, as the advanced minute 99 does. A minus
  // sign is dropped: -3 becomes "03".
  const std::pair<int, const char*> texts[] = {
      {0, "00"}, {7, "07"}, {45, "45"}, {100, "100"}, {-3, "03"}};
  for (const auto& [value, text] : texts) EXPECT_EQ(ZeroPadded(value, 2), text) << value;
}

}  // namespace
}  // namespace horodial
