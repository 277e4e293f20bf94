/*
 * Pins down the text made from clock fields, the limits on what the clock accepts, and the
 * divisor, pass count and pitch of the tones. The tests feed literal values to free functions and
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "clock/dos_clock_texts.h"
#include "clock/tone_table.h"

namespace horodial {
namespace {

TEST(TimeOfDayText, RoundsByTheHundredthsAndCarries) {
  // The two 9:05:07 times fix the rounding edge: 49 hundredths drop away, 50 add a second. The
  // carry runs up into the hour but does not wrap, so 23:59:59.50 reads 24:00:00.
  const std::pair<DosTime, std::string> cases[] = {
      {{9, 5, 7, 49}, "09:05:07"},    {{9, 5, 7, 50}, "09:05:08"}, {{9, 59, 59, 60}, "10:00:00"},
      {{23, 59, 59, 50}, "24:00:00"}, {{0, 0, 0, 0}, "00:00:00"},  {{12, 34, 59, 99}, "12:35:00"}};
  for (const auto& [time, text] : cases) EXPECT_EQ(TimeOfDayText(time), text) << text;
}

TEST(DateTexts, GiveFieldsAndWeekday) {
  const DosDateTexts july4 = DateTexts({1989, 7, 4, 2});
  EXPECT_EQ(july4.year, "1989");
  EXPECT_EQ(july4.month, "07");
  EXPECT_EQ(july4.day, "04");
  EXPECT_EQ(july4.weekdayName, "Tuesday");
  EXPECT_EQ(DateText({1989, 7, 4, 2}), "07-04-1989");
  EXPECT_EQ(DateText({2026, 12, 20, 0}), "12-20-2026");
  const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                         "Thursday", "Friday", "Saturday"};
  // The date stays the same while the weekday number runs from 0 to 6, so the name has to come
  // from that number and not be worked out from the date.
  for (int day = 0; day < 7; ++day) EXPECT_EQ(DateTexts({2000, 1, 1, day}).weekdayName, names[day]);
}

TEST(ClockRefusals, ValuesTheClockWillNotTake) {
  EXPECT_TRUE(TimeAccepted(23, 59, 59, 99));
  EXPECT_TRUE(TimeAccepted(0, 0, 0, 0));
  EXPECT_FALSE(TimeAccepted(24, 0, 0, 0));
  EXPECT_FALSE(TimeAccepted(12, 60, 0, 0));
  EXPECT_FALSE(TimeAccepted(12, 0, 60, 0));
  EXPECT_FALSE(TimeAccepted(-1, 0, 0, 0));
  const std::tuple<int, int, int, bool> dates[] = {
      {1980, 1, 1, true},   {2099, 12, 31, true}, {1979, 12, 31, false}, {2100, 1, 1, false},
      {1988, 2, 29, true},  {1989, 2, 29, false}, {2000, 2, 29, true},   {1989, 4, 31, false},
      {1989, 13, 1, false}, {1989, 0, 1, false},  {1989, 7, 0, false},   {1989, 7, 31, true}};
  for (const auto& [y, m, d, ok] : dates)
    EXPECT_EQ(DateAccepted(y, m, d), ok) << y << "-" << m << "-" << d;
}

TEST(ToneTable, DivisorHalvesAreDecimalAndLengthsKeepTheirRatio) {
  struct Case {
    std::int16_t number;
    int divisor;
    int passes;
  };
  // Numbers other than 1 and 2, negative ones included, share one fallback tone.
  const Case cases[] = {{1, 566, 300},  {2, 512, 4608},  {0, 3416, 300},
                        {3, 3416, 300}, {-1, 3416, 300}, {32767, 3416, 300}};
  for (const Case& c : cases) {
    const Tone tone = ToneFor(c.number);
    EXPECT_EQ(tone.Divisor(), c.divisor) << c.number;
    EXPECT_EQ(tone.passes, c.passes) << c.number;
  }
  EXPECT_NEAR(ToneFor(1).FrequencyHz(), 2108.1, 0.1);
  EXPECT_NEAR(ToneFor(2).FrequencyHz(), 2330.4, 0.1);
  EXPECT_NEAR(ToneFor(0).FrequencyHz(), 349.3, 0.1);
  // 4608 passes over 300 is 15.36, so a pass must last equally long in both tones, whatever their
  // pitch.
  EXPECT_DOUBLE_EQ(static_cast<double>(ToneFor(2).Length().count()) / ToneFor(1).Length().count(),
                   15.36);
  EXPECT_LT(ToneFor(2).Length(), std::chrono::milliseconds(250));
}

}  // namespace
}  // namespace horodial
