// The checks a mark passes before the clock believes it, and the median
// of the marks that agree.

#include "clock/time_sample.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kLineChars = 22;  // a time-signal line with its CR and LF

const UtcInstant kStart = std::chrono::sys_days{std::chrono::year{2026} / 12 / 21};

// The mark of second n of a clean line whose asterisk arrived this far off
// its due time (the computer's clock being 100 s behind).
MarkReading Mark(int n, Delay late = Delay::zero(), Delay lineSpan = kLineChars * kCharTime) {
  const UtcInstant announced = kStart + seconds(n);
  const UtcInstant asterisk = announced - seconds(100) + late;
  return MarkReading{announced, asterisk - lineSpan, asterisk, kLineChars};
}

TEST(CheckMark, TheLineMustComeAtTheLinesPaceAndWithinTheSecond) {
  struct Case {
    const char* name;
    Delay span;  // from the line's first character to the asterisk
    MarkCheck check;
  };
  const Case cases[] = {
      {"AtLineSpeed", kLineChars * kCharTime, MarkCheck::kPlausible},
      {"InHandfulsHalfAsLong", kLineChars * kCharTime / 2, MarkCheck::kPlausible},
      {"FasterThanThat", kLineChars * kCharTime / 2 - milliseconds(1), MarkCheck::kTooFast},
      {"AllAtOnce", Delay::zero(), MarkCheck::kTooFast},
      {"MarkHalfASecondLate", kLineChars * kCharTime + milliseconds(500), MarkCheck::kPlausible},
      {"AWholeSecondAfter", seconds(1), MarkCheck::kPlausible},
      {"MoreThanASecondAfter", seconds(1) + milliseconds(1), MarkCheck::kTooLate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckMark(Mark(0, Delay::zero(), c.span)), c.check) << c.name;
  }
}

struct SamplerCase {
  const char* name;
  int needed;
  std::vector<Delay> lateness;     // of the marks of consecutive seconds
  std::optional<int> sampleAfter;  // marks taken when the sample came
  Delay sampleLate;                // the lateness of the mark it is
};

class MarkSamplerTest : public ::testing::TestWithParam<SamplerCase> {};

TEST_P(MarkSamplerTest, MedianOfTheLastMarksOnceTheyAgree) {
  const SamplerCase& c = GetParam();
  MarkSampler sampler(c.needed);
  std::optional<TimeSample> sample;
  int taken = 0;
  for (std::size_t i = 0; i < c.lateness.size() && !sample; ++i) {
    sample = sampler.Add(Mark(static_cast<int>(i), c.lateness[i]));
    ++taken;
  }
  if (!c.sampleAfter) {
    EXPECT_FALSE(sample);
    return;
  }
  ASSERT_TRUE(sample);
  EXPECT_EQ(taken, *c.sampleAfter);
  EXPECT_EQ(sample->Offset(), seconds(100) - c.sampleLate);
  EXPECT_EQ(sample->arrival + sample->Offset(), sample->announced);
}

const Delay k0 = Delay::zero();
const Delay k3 = milliseconds(3);
const Delay k7 = milliseconds(7);

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkSamplerTest,
    ::testing::Values(
        SamplerCase{"FirstMarkAlone", 1, {k7}, 1, k7},
        SamplerCase{"ThreeThatAgree", 3, {k7, k0, k3}, 3, k3},
        SamplerCase{
            "WithinTheBand", 3, {k0, milliseconds(20), milliseconds(10)}, 3, milliseconds(10)},
        SamplerCase{
            "JustOutsideTheBand", 3, {k0, milliseconds(21), milliseconds(10)}, std::nullopt, k0},
        SamplerCase{"LateMarkWaitsForThreeAfterIt", 3, {k0, milliseconds(500), k0, k3, k0}, 5, k0},
        SamplerCase{"EarlyStrayThenGoodOnes", 3, {-milliseconds(200), k0, k3, k7}, 4, k3},
        SamplerCase{"NeverAgree",
                    3,
                    {k0, milliseconds(100), k0, milliseconds(100), k0, milliseconds(100)},
                    std::nullopt,
                    k0}),
    [](const ::testing::TestParamInfo<SamplerCase>& info) { return std::string(info.param.name); });

TEST(MarkSampler, SaysHowCloseItCame) {
  MarkSampler sampler(3);
  sampler.Refuse();
  EXPECT_FALSE(sampler.Add(Mark(0)));
  EXPECT_FALSE(sampler.Add(Mark(1, milliseconds(300))));
  EXPECT_FALSE(sampler.Add(Mark(2, milliseconds(301))));
  EXPECT_EQ(sampler.MostAgreeing(), 2);
  EXPECT_EQ(sampler.Refused(), 1);
}

}  // namespace
}  // namespace horodial
