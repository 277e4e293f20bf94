// What the bounds allow a time from the line to do to the clock.

#include "clock/step_bounds.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace horodial {
namespace {

using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::seconds;

const UtcInstant kBuilt = std::chrono::sys_days{std::chrono::year{2026} / 12 / 1};
// Steps of up to 1000 s either way are within the limit; cases that need no limit pass a zero
// Delay instead.
const StepBounds kBounds{kBuilt, seconds(1000)};

struct VerdictCase {
  const char* name;
  StepBounds bounds;
  StepCase step;
  StepVerdict verdict;
};

// Derives the announced time from clock and offset, so the two can't disagree within a case. The
// default clock stands 30 days after the build, which leaves room for a step of -3 days that still
// lands after the build date.
StepCase Step(Delay offset, std::optional<Delay> earlier = std::nullopt, bool unattended = true,
              UtcInstant clockNow = kBuilt + days(30)) {
  return StepCase{clockNow + offset, clockNow, offset, earlier, unattended};
}

class StepVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(StepVerdictTest, Judges) {
  const VerdictCase& c = GetParam();
  EXPECT_EQ(JudgeStep(c.bounds, c.step), c.verdict);
}

// Traced on the build date: a clock 2 s past it stepped by -5 s lands 3 s before it and is
// refused, though 5 s is well within the limit. A clock 8000 days before it stepped by 9000 lands
// 1000 days after, so there the clock itself is judged dead. Earlier offsets 999 ms and 1001 ms
// away from a 3-day step put the edge of agreement at about a second. With unattended false, both
// large steps are left to the user.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepVerdictTest,
    ::testing::Values(
        VerdictCase{"AtTheLimit", kBounds, Step(seconds(-1000)), StepVerdict::kWithinLimit},
        VerdictCase{"JustOverTheLimit", kBounds, Step(seconds(1000) + milliseconds(1)),
                    StepVerdict::kCallAgain},
        VerdictCase{"BackwardsOverTheLimit", kBounds, Step(-days(3)), StepVerdict::kCallAgain},
        VerdictCase{"NoLimit", StepBounds{kBuilt, Delay::zero()}, Step(days(20000)),
                    StepVerdict::kWithinLimit},
        // Even a small step to a time before the build is never made.
        VerdictCase{"AnnouncedBeforeTheBuild", kBounds,
                    Step(seconds(-5), std::nullopt, true, kBuilt + seconds(2)),
                    StepVerdict::kBeforeBuildDate},
        VerdictCase{"AnnouncedBeforeTheBuildWithoutLimit", StepBounds{kBuilt, Delay::zero()},
                    Step(-days(400)), StepVerdict::kBeforeBuildDate},
        VerdictCase{"ClockBeforeTheBuild", kBounds,
                    Step(days(9000), std::nullopt, true, kBuilt - days(8000)),
                    StepVerdict::kDeadClock},
        VerdictCase{"SecondCallAgrees", kBounds, Step(days(3), days(3) - milliseconds(999)),
                    StepVerdict::kConfirmed},
        VerdictCase{"SecondCallDisagrees", kBounds, Step(days(3), days(3) - milliseconds(1001)),
                    StepVerdict::kUnconfirmed},
        VerdictCase{"CallFromTheMenuAsks", kBounds, Step(days(3), std::nullopt, false),
                    StepVerdict::kAsk},
        VerdictCase{"CallFromTheMenuAsksWithADeadClock", kBounds,
                    Step(days(9000), std::nullopt, false, kBuilt - days(8000)), StepVerdict::kAsk}),
    testing::CaseName{});

}  // namespace
}  // namespace horodial
