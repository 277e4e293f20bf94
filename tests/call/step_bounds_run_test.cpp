// Unattended runs whose service announces a time the bounds question: the
// clock is set only where the rules allow it, and otherwise the log says
// why and the run ends with status 6.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "call/call_state.h"
#include "platform/sim/sim_world.h"
#include "support/case_name.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::days;
using std::chrono::seconds;

struct BoundsRunCase {
  const char* name;
  Delay clockBehind;  // the computer's clock less the truth, negated
  Delay builtBefore;  // how long before the truth the program was built
  Delay maxStep;
  bool query;
  int status;
  int dials;
  bool set;
  std::vector<std::string> logged;  // in order, among the run's events
};

class BoundsRunTest : public ::testing::TestWithParam<BoundsRunCase> {};

bool LoggedInOrder(const std::vector<std::string>& events, const std::vector<std::string>& parts) {
  auto at = events.begin();
  for (const std::string& part : parts) {
    at = std::find_if(at, events.end(),
                      [&](const std::string& e) { return e.find(part) != std::string::npos; });
    if (at == events.end()) return false;
    ++at;
  }
  return true;
}

int Dials(const std::vector<std::string>& events) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [](const std::string& e) {
    return e.starts_with("time call: dialling");
  }));
}

std::string Joined(const std::vector<std::string>& events) {
  std::string text;
  for (const std::string& e : events) text += e + "\n";
  return text;
}

TEST_P(BoundsRunTest, SetsOnlyWhereTheRulesAllow) {
  const BoundsRunCase& c = GetParam();
  testing::ProgramRunner runner("A", {2027, 3, 4, 10, 0, 0, 0});
  runner.PutDefaultSettingsFile();
  sim::SimWorld& world = runner.World();
  const UtcInstant truth = world.clock.Now();
  const Delay start = world.time.Now();
  world.clock.Set(truth - c.clockBehind);
  Program& program = runner.TheProgram();
  program.call.options.bounds = StepBounds{truth - c.builtBefore, c.maxStep};
  program.call.options.query = c.query;
  EXPECT_EQ(runner.RunToEnd(), c.status);
  EXPECT_EQ(Dials(world.display.Events()), c.dials);
  ASSERT_FALSE(world.clock.Sets().empty());
  EXPECT_EQ(world.clock.Sets().size(), c.set ? 2U : 1U);  // the first is the test's own
  if (c.set) {
    const UtcInstant truthNow = truth + (world.time.Now() - start);
    EXPECT_LT(std::chrono::abs(world.clock.Now() - truthNow), seconds(1));
  }
  EXPECT_TRUE(LoggedInOrder(world.display.Events(), c.logged)) << Joined(world.display.Events());
}

const Delay kLimit = seconds(1000);
const Delay kYear = days(365);

INSTANTIATE_TEST_SUITE_P(
    Runs, BoundsRunTest,
    ::testing::Values(
        BoundsRunCase{
            "SmallStep", seconds(197), kYear, kLimit, false, 0, 1, true, {"clock stepped by +197"}},
        // The second call, not counted as a redial, says the same.
        BoundsRunCase{
            "LargeStepConfirmedBySecondCall",
            days(3),
            kYear,
            kLimit,
            false,
            0,
            2,
            true,
            {"clock not set: a step of +259200.000 s, more than the 1000 s allowed; calling again "
             "to confirm it",
             "time call: dialling",
             "a step of +259200.000 s, more than the 1000 s allowed: taken, a second "
             "call agreed",
             "clock stepped by +259200"}},
        // The computer's clock reads years before the build: a flat battery.
        BoundsRunCase{
            "LargeStepFromADeadClock",
            days(20 * 365),
            kYear,
            kLimit,
            false,
            0,
            1,
            true,
            {"taken, the computer's clock read before the build date", "clock stepped by +"}},
        BoundsRunCase{"NoLimit",
                      days(3),
                      kYear,
                      Delay::zero(),
                      false,
                      0,
                      1,
                      true,
                      {"clock stepped by +259200"}},
        BoundsRunCase{"AnnouncedBeforeTheBuild",
                      seconds(5),
                      -days(1),
                      kLimit,
                      false,
                      kExitTimeRefused,
                      1,
                      false,
                      {"clock not set: the service announced 2027-03-04, before the "
                       "program's build date 2027-03-05"}},
        BoundsRunCase{"QueryBeforeTheBuild",
                      seconds(5),
                      -days(1),
                      kLimit,
                      true,
                      kExitTimeRefused,
                      1,
                      false,
                      {"clock not set: the service announced"}},
        // Nothing is set in query mode, so the limit does not apply.
        BoundsRunCase{
            "QueryOfALargeStep", days(3), kYear, kLimit, true, 0, 1, false, {"offset +259200"}}),
    testing::CaseName{});

// The second call asks for a step more than a second away from the first:
// neither is made.
TEST(BoundsRun, CallsThatDisagreeLeaveTheClock) {
  testing::ProgramRunner runner("A", {2027, 3, 4, 10, 0, 0, 0});
  runner.PutDefaultSettingsFile();
  sim::SimWorld& world = runner.World();
  world.clock.Set(world.clock.Now() - days(3));
  runner.TheProgram().call.options.bounds = StepBounds{world.clock.Now() - kYear, kLimit};
  ASSERT_TRUE(runner.RunUntilText("calling again to confirm"));
  world.clock.Set(world.clock.Now() + seconds(5));
  EXPECT_EQ(runner.RunToEnd(), kExitTimeRefused);
  EXPECT_EQ(Dials(world.display.Events()), 2);
  EXPECT_EQ(world.clock.Sets().size(), 2U);  // both the test's own
  EXPECT_TRUE(
      LoggedInOrder(world.display.Events(), {"calling again to confirm it", "time call: dialling",
                                             ", and the call before asked for +259200"}))
      << Joined(world.display.Events());
}

}  // namespace
}  // namespace horodial
