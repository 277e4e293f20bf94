// The ACTS time code: its fields, the daylight and leap codes, the two
// marks, the health digit of the variant, and damaged lines.

#include "clock/acts_time_code.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace horodial {
namespace {

namespace chr = std::chrono;

TEST(ActsTimeCode, DecodesEveryFieldOfALine) {
  const ActsDecoding d = DecodeActsTimeCode("57771 17-01-18 22:46:30 00 0 -.2 045.0 UTC(NIST) *");
  // A refused line stops the test here and gives one failure instead of one for each field below.
  ASSERT_EQ(d.check, ActsCheck::kAccepted);
  const ActsTimeCode& c = d.code;
  EXPECT_EQ(c.mjd, 57771);
  EXPECT_EQ(c.date, chr::year{2017} / 1 / 18);
  EXPECT_EQ(c.timeOfDay, chr::hours(22) + chr::minutes(46) + chr::seconds(30));
  EXPECT_EQ(c.daylightCode, 0);
  EXPECT_EQ(c.leap, ActsLeapWarning::kNone);
  // Signed tenths of a second: -.2 in the line gives -2.
  EXPECT_EQ(c.dut1Tenths, -2);
  // One field, -.2, stands between the leap digit and the advance. Its sign makes it the DUT1, so
  // there is no health digit to report.
  EXPECT_EQ(c.health, std::nullopt);
  // Tenths of a millisecond, so 045.0 becomes 450 and stays a whole number.
  EXPECT_EQ(c.advanceTenthsMs, 450);
  EXPECT_FALSE(c.measured);
  // Only the date and the time of day enter Utc(): neither the 45.0 ms advance nor the DUT1 of
  // -0.2 s is applied to it.
  EXPECT_EQ(c.Utc(),
            chr::sys_days{chr::year{2017} / 1 / 18} + chr::seconds(22 * 3600 + 46 * 60 + 30));
}

struct AcceptedCase {
  const char* name;
  const char* line;
  int daylight;
  ActsLeapWarning leap;
  // Empty when an unsigned health digit stands in its place. That differs from a received +.0,
  // which gives 0.
  std::optional<int> dut1;
  std::optional<int> health;
  int advance;
  bool measured;
  // The whole notice, compared exactly; it is empty when the codes call for none, as with daylight
  // 50, leap 0 and health 0.
  const char* notice;
};

class ActsAcceptedTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(ActsAcceptedTest, ReadsTheCodesAndSaysWhatTheyMean) {
  const AcceptedCase& c = GetParam();
  const ActsDecoding d = DecodeActsTimeCode(c.line);
  ASSERT_EQ(d.check, ActsCheck::kAccepted) << c.line;
  EXPECT_EQ(d.code.daylightCode, c.daylight);
  EXPECT_EQ(d.code.leap, c.leap);
  EXPECT_EQ(d.code.dut1Tenths, c.dut1);
  EXPECT_EQ(d.code.health, c.health);
  EXPECT_EQ(d.code.advanceTenthsMs, c.advance);
  EXPECT_EQ(d.code.measured, c.measured);
  EXPECT_EQ(ActsNotice(d.code), c.notice);
}

// The daylight codes count down to the change. Below 50 the days left are the code less 1, so 05
// gives 4 days and 01 gives today; 52 gives 52 - 51 = 1 day, written without the plural s. Second
// 60 is accepted at 23:59 with leap code 1. The health digit is told from DUT1 by its missing
// sign, and may stand in DUT1's place or after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ActsAcceptedTest,
    ::testing::Values(
        AcceptedCase{"DaylightTimeMeasured", "60495 24-07-04 12:00:00 50 0 +.1 087.4 UTC(NIST) #",
                     50, ActsLeapWarning::kNone, 1, std::nullopt, 874, true, ""},
        AcceptedCase{"DaylightEndsInFourDays", "60613 24-10-30 06:00:00 05 0 +.0 045.0 UTC(NIST) *",
                     5, ActsLeapWarning::kNone, 0, std::nullopt, 450, false,
                     "daylight saving time ends in 4 days"},
        AcceptedCase{"DaylightEndsToday", "60616 24-11-02 06:00:00 01 0 +.0 045.0 UTC(NIST) *", 1,
                     ActsLeapWarning::kNone, 0, std::nullopt, 450, false,
                     "daylight saving time ends today"},
        AcceptedCase{"DaylightBeginsTomorrow", "60739 25-03-05 06:00:00 52 0 +.0 045.0 UTC(NIST) *",
                     52, ActsLeapWarning::kNone, 0, std::nullopt, 450, false,
                     "daylight saving time begins in 1 day"},
        AcceptedCase{"LeapSecondAdded", "57203 15-06-30 23:59:60 50 1 +.8 045.0 UTC(NIST) *", 50,
                     ActsLeapWarning::kSecondAdded, 8, std::nullopt, 450, false,
                     "a leap second will be added at the end of the month"},
        AcceptedCase{"LeapSecondRemoved", "57203 15-06-30 12:00:00 50 2 -.8 045.0 UTC(NIST) *", 50,
                     ActsLeapWarning::kSecondRemoved, -8, std::nullopt, 450, false,
                     "a leap second will be taken away at the end of the month"},
        AcceptedCase{"HealthDigitInPlaceOfDut1", "60495 24-07-04 12:00:00 50 0 0 045.0 UTC(NIST) *",
                     50, ActsLeapWarning::kNone, std::nullopt, 0, 450, false, ""},
        AcceptedCase{"UnhealthyAfterDut1", "60495 24-07-04 12:00:00 50 0 +.1 2 045.0 UTC(NIST) *",
                     50, ActsLeapWarning::kNone, 1, 2, 450, false,
                     "the service reports itself unhealthy (H=2)"},
        AcceptedCase{"BlanksAroundTheLine", "  60495 24-07-04 12:00:00 50 0 +.1 045.0 UTC(NIST) * ",
                     50, ActsLeapWarning::kNone, 1, std::nullopt, 450, false, ""}),
    testing::CaseName{});

struct RejectedCase {
  const char* name;
  const char* line;
  // The reason matters as much as the refusal: kMalformed is for a line whose shape does not
  // match, kDateDisagrees for a day number and a date that name different days, and
  // kFieldOutOfRange for a well-formed value that cannot occur.
  ActsCheck check;
};

class ActsRejectedTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(ActsRejectedTest, ALineWhoseFieldsDoNotCheckIsRejected) {
  EXPECT_EQ(DecodeActsTimeCode(GetParam().line).check, GetParam().check) << GetParam().line;
}

// Most rows spoil one thing in a good line. NoiseInTheDate spoils two, since 60500 is not 4 July
// 2024 (60495) either, and must still come out as malformed: the shape is judged before the date.
// A leap code of 3 counts as bad shape, not bad range. DUT1 is refused at +.9, while +.8 passes
// among the accepted lines, and second 60 at 12:00 is refused even with leap code 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ActsRejectedTest,
    ::testing::Values(
        RejectedCase{"UsnoLine", "61395 355 051330 UTC", ActsCheck::kMalformed},
        RejectedCase{"Empty", "", ActsCheck::kMalformed},
        RejectedCase{"NoMark", "60495 24-07-04 12:00:00 50 0 +.1 045.0 UTC(NIST)",
                     ActsCheck::kMalformed},
        RejectedCase{"OtherMark", "60495 24-07-04 12:00:00 50 0 +.1 045.0 UTC(NIST) @",
                     ActsCheck::kMalformed},
        RejectedCase{"OtherLabel", "60495 24-07-04 12:00:00 50 0 +.1 045.0 UTC(USNO) *",
                     ActsCheck::kMalformed},
        RejectedCase{"CutTime", "60495 24-07-04 12:00 50 0 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kMalformed},
        RejectedCase{"NoiseInTheDate", "60500 24-0?-04 12:00:00 50 0 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kMalformed},
        RejectedCase{"LeapCodeThree", "60495 24-07-04 12:00:00 50 3 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kMalformed},
        RejectedCase{"AdvanceWithoutTenths", "60495 24-07-04 12:00:00 50 0 +.1 045 UTC(NIST) *",
                     ActsCheck::kMalformed},
        RejectedCase{"Dut1WithoutSign", "60495 24-07-04 12:00:00 50 0 .1 045.0 UTC(NIST) *",
                     ActsCheck::kMalformed},
        RejectedCase{"DateOfAnotherDay", "60495 24-07-05 12:00:00 50 0 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kDateDisagrees},
        RejectedCase{"DateOfAnotherCentury", "60495 99-07-04 12:00:00 50 0 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kDateDisagrees},
        RejectedCase{"HourTwentyFour", "60495 24-07-04 24:00:00 50 0 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kFieldOutOfRange},
        RejectedCase{"SecondSixtyBeforeTheDaysEnd",
                     "60495 24-07-04 12:00:60 50 1 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kFieldOutOfRange},
        RejectedCase{"MinuteSixty", "60495 24-07-04 12:60:00 50 0 +.1 045.0 UTC(NIST) *",
                     ActsCheck::kFieldOutOfRange},
        RejectedCase{"Dut1BeyondAHalfSecondAndMore",
                     "60495 24-07-04 12:00:00 50 0 +.9 045.0 UTC(NIST) *",
                     ActsCheck::kFieldOutOfRange}),
    testing::CaseName{});

}  // namespace
}  // namespace horodial
