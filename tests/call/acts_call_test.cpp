// Unattended time calls to the simulated world's ACTS line in virtual time:
// the marks echoed and measured, the standing advance when they are not,
// the service told by its lines, the service's own notices and health.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/sim/sim_world.h"
#include "support/program_runner.h"
#include "support/row_text.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;

struct ActsCase {
  const char* name;
  ServiceChoice service;
  std::string timeLine;
  sim::FaultSet faults;
  std::optional<int> lineDelayMs;      // --line-delay
  Delay circuit;                       // one way, 2 ms jitter
  std::optional<double> clockErrorMs;  // the clock as set less the truth; none: not set
  const char* screenText;
  const char* event;  // logged, at the start of an event
};

const ActsCase kActsCases[] = {
    {"EchoedMarksSetTheClockAndIgnoreTheLineDelay",
     ServiceChoice::kNist,
     "3034944774",
     {},
     500,
     milliseconds(90),
     0.0,
     "Line delay measured by the service: 9",
     "time call: dialling ATDT13034944774"},
    {"UnmeasuredMarksCarryTheStandingAdvance", ServiceChoice::kNist, "3034944774",
     sim::FaultSet{sim::SimFault::kNoLineMeasure}, std::nullopt, milliseconds(90), -45.0,
     "Line delay assumed by the service: 45.0 ms (not measured)", "ACTS time code: "},
    {"UnmeasuredMarksTakeTheLineDelayLessTheAdvance", ServiceChoice::kNist, "3034944774",
     sim::FaultSet{sim::SimFault::kNoLineMeasure}, 90, milliseconds(90), 0.0,
     "Line delay assumed by the service: 45.0 ms", "Line delay assumed by the service"},
    // USNO asked for, ACTS answered: its codes are taken, its marks not
    // echoed, so only the advance sent ahead of a line without delay.
    {"ActsToldByItsLinesWhateverTheServiceSaid",
     ServiceChoice::kUsno,
     "3034944774",
     {},
     std::nullopt,
     Delay::zero(),
     45.0,
     "Line delay assumed by the service: 45.0 ms",
     "service: NIST ACTS"},
    {"UsnoToldByItsLinesWhateverTheServiceSaid",
     ServiceChoice::kNist,
     "7621594",
     {},
     90,
     milliseconds(90),
     0.0,
     "Clock moved by:",
     "service: USNO"},
    {"UnhealthyServiceIsNotUsed", ServiceChoice::kNist, "3034944774",
     sim::FaultSet{sim::SimFault::kUnhealthyService}, std::nullopt, Delay::zero(), std::nullopt,
     "the service reports itself unhealthy",
     "Time Signal NOT Received: the service reports itself unhealthy"},
    {"LeapSecondAheadIsShownAndLogged", ServiceChoice::kNist, "3034944774",
     sim::FaultSet{sim::SimFault::kLeapWarning}, std::nullopt, Delay::zero(), 0.0,
     "a leap second will be added at the end of the month",
     "ACTS: a leap second will be added at the end of the month"},
};

class ActsCallTest : public ::testing::TestWithParam<ActsCase> {};

bool Logged(const std::vector<std::string>& events, std::string_view start) {
  return std::any_of(events.begin(), events.end(),
                     [&](const std::string& event) { return event.starts_with(start); });
}

TEST_P(ActsCallTest, SetsTheClockAsTheMarksAllow) {
  const ActsCase& c = GetParam();
  testing::ProgramRunner runner("A", {2026, 12, 21, 10, 20, 0, 0});
  runner.PutDefaultSettingsFile();
  sim::SimWorld& world = runner.World();
  world.UseEmulatedModems(
      c.faults, {sim::SimWorld::kTimeLine, sim::SimWorld::kInfoLine, sim::SimWorld::kActsLine},
      sim::CircuitDelay{c.circuit, milliseconds(2), 7});
  Program& program = runner.TheProgram();
  program.app.serviceNumbers.timeLine = c.timeLine;
  program.call.options.service = c.service;
  program.call.options.maxCalls = 1;
  program.call.options.lineDelay = milliseconds(c.lineDelayMs.value_or(0));
  program.call.options.lineDelayGiven = c.lineDelayMs.has_value();

  bool noticeShown = false;
  runner.RunUntil([&](const ScreenFrame& frame) {
    noticeShown = noticeShown || testing::ScreenShows(frame, c.screenText);
    return false;
  });
  const std::vector<std::string>& events = world.display.Events();
  EXPECT_TRUE(noticeShown) << c.screenText;
  EXPECT_TRUE(Logged(events, c.event)) << c.event;
  if (!c.clockErrorMs) {
    EXPECT_TRUE(world.clock.Sets().empty());
    return;
  }
  ASSERT_EQ(world.clock.Sets().size(), 1U);
  const auto& set = world.clock.Sets().front();
  const double errorMs =
      std::chrono::duration<double, std::milli>(set.to - (world.utcStart + set.at)).count();
  EXPECT_NEAR(errorMs, *c.clockErrorMs, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Acts, ActsCallTest, ::testing::ValuesIn(kActsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An unattended run with redials over a list of time-line numbers.
void UseTimeLines(testing::ProgramRunner& runner, std::vector<std::string> numbers) {
  runner.PutDefaultSettingsFile();
  Program& program = runner.TheProgram();
  program.app.serviceNumbers.timeLine = numbers.front();
  program.call.options.timeLines = std::move(numbers);
}

// A list of numbers: the first answers nobody, so the second is dialled
// at once, before any of the run's redials is taken.
TEST(TimeLineList, FailedNumberGoesOnToTheNextBeforeARedial) {
  testing::ProgramRunner runner("AR", {2026, 12, 21, 10, 20, 0, 0});
  UseTimeLines(runner, {"5550000", "7621594"});
  const Program& program = runner.TheProgram();
  const std::vector<std::string>& events = runner.World().display.Events();
  ASSERT_TRUE(runner.RunUntil(
      [&](const ScreenFrame&) { return Logged(events, "time call: dialling ATDT12027621594"); }));
  EXPECT_EQ(program.console.mode.redialsLeft, 10);
  EXPECT_TRUE(Logged(events, "Unable to Complete Call"));
  EXPECT_EQ(runner.RunToEnd(), 0);
  EXPECT_TRUE(Logged(events, "connected to 7621594"));
  EXPECT_EQ(runner.World().clock.Sets().size(), 1U);
}

// Every number failing: the redial starts the list again from its first.
TEST(TimeLineList, RedialStartsTheListAgain) {
  testing::ProgramRunner runner("AR", {2026, 12, 21, 10, 20, 0, 0});
  UseTimeLines(runner, {"5550000", "5550001"});
  Program& program = runner.TheProgram();
  program.call.options.maxCalls = 3;
  EXPECT_EQ(runner.RunToEnd(), 1);
  std::vector<std::string> dialled;
  for (const std::string& event : runner.World().display.Events()) {
    if (event.starts_with("time call: dialling ")) dialled.push_back(event.substr(20));
  }
  EXPECT_EQ(dialled,
            (std::vector<std::string>{"ATDT12025550000", "ATDT12025550001", "ATDT12025550000"}));
  EXPECT_EQ(program.console.mode.redialsLeft, 9);
}

}  // namespace
}  // namespace horodial
