/*
 * Checks timeouts counted in seconds since midnight, first as plain arithmetic and then through
 * WaitSeconds itself. The arithmetic rounds a reading to a whole second and moves the start mark
 * back by 86400 when the end would reach midnight. The wait tests start a simulated world at a
 * chosen local time, give its platform to a console and read the elapsed time from the world's
 * virtual clock.
 */
#include "clock/timing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sim/sim_world.h"
#include "settings/settings_state.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // The halves are exact in a float, so they are true ties. 86399.6 gives 86400 and not 0: a
  // rounded reading can equal a full day.
  const std::pair<float, std::int32_t> cases[] = {
      {0.49F, 0}, {0.5F, 0},         {1.5F, 2},         {2.5F, 2},
      {2.51F, 3}, {43202.5F, 43202}, {43203.5F, 43204}, {86399.6F, 86400}};
  for (const auto& [seconds, whole] : cases) EXPECT_EQ(RoundHalfEven(seconds), whole) << seconds;
}

TEST(SecondsOfDay, AddsHundredths) {
  EXPECT_FLOAT_EQ(SecondsOfDay({12, 0, 0, 40}), 43200.4F);
  EXPECT_FLOAT_EQ(SecondsOfDay({23, 59, 59, 99}), 86399.99F);
  EXPECT_FLOAT_EQ(SecondsOfDay({0, 0, 0, 0}), 0.0F);
}

TEST(TimeoutStart, MovesTheMarkBackADayWhenTheEndPassesMidnight) {
  // The mark moves as soon as start plus length reaches 86400: 86339 + 60 = 86399 stays, but 86340
  // + 60 = 86400 gives 86340 - 86400 = -60.
  EXPECT_EQ(TimeoutStartAt(36000, 60), 36000);
  EXPECT_EQ(TimeoutStartAt(86370, 60), -30);
  EXPECT_EQ(TimeoutStartAt(86339, 60), 86339);
  EXPECT_EQ(TimeoutStartAt(86340, 60), -60);
  EXPECT_EQ(TimeoutStartAt(86400, 5), 0);
}

TEST(TimeoutRunning, LastsTheFullIntervalAcrossMidnight) {
  struct Case {
    std::int32_t start;
    std::int32_t n;
    double reading;
    bool running;
  };
  // A start of -30 with 60 seconds ends at 30. The reading 86370 is numerically far past that, yet
  // it belongs to the old day and must count as running.
  const Case cases[] = {
      {36000, 60, 36000, true},
      {36000, 60, 36059.9, true},
      {36000, 60, 36060, false},
      {-30, 60, 86370, true},    // 23:59:30, just started
      {-30, 60, 86399.9, true},  // still the old day
      {-30, 60, 0.0, true},      // midnight
      {-30, 60, 29.9, true},     // 00:00:29.9
      {-30, 60, 30.0, false},    // 60 seconds after the start
      {-30, 60, 45.0, false},
      // 23:59:59.6 already reads 86400, so the mark is 0 and still moved back.
      {0, 5, 86400, true},
      {0, 5, 4.4, true},
      {0, 5, 5.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeoutRunning(c.start, c.n, c.reading), c.running) << c.start << " " << c.reading;
  }
}

struct WaitCase {
  sim::LocalDateTime start;
  std::int16_t seconds;
  double earliest;  // virtual seconds after the start
  double latest;
};

class WaitSecondsTest : public ::testing::TestWithParam<WaitCase> {};

// "From235958_00For3": the start's time of day and hundredths, the seconds.
std::string WaitCaseName(const ::testing::TestParamInfo<WaitCase>& info) {
  const sim::LocalDateTime& start = info.param.start;
  char name[32];
  // GoogleTest needs these names to be unique, and the date is left out, so two cases may not
  // share both time of day and seconds.
  std::snprintf(name, sizeof name, "From%02d%02d%02d_%02dFor%d", start.hour, start.minute,
                start.second, start.hundredths, info.param.seconds);
  return name;
}

TEST_P(WaitSecondsTest, ReturnsWhenTheWholeSecondReadingReachesTheEnd) {
  const WaitCase& c = GetParam();
  sim::SimWorld world(c.start);
  Platform platform = world.platform();
  Console console(platform);
  SettingsState settings;
  WaitSeconds(SettingsRun{console, settings}, c.seconds);
  const double waited = std::chrono::duration<double>(world.time.Now()).count();
  EXPECT_GE(waited, c.earliest);
  EXPECT_LE(waited, c.latest);
}

// The end is counted from the rounded start. 12:00:00.60 reads 43201, so 2 seconds end at 43203,
// first shown just after 43202.5, which is 1.9 s later. 23:59:59.90 reads 86400, so the mark is 0
// and the end 5; 4.5 still rounds to 4, so the wait lasts just over 4.6 s.
INSTANTIATE_TEST_SUITE_P(Cases, WaitSecondsTest,
                         ::testing::Values(
                             // From 12:00:00.40 a 3-second wait ends as the reading first shows
                             // 12:00:03, just after 12:00:02.50.
                             WaitCase{{1989, 7, 4, 12, 0, 0, 40}, 3, 2.10, 2.12},
                             WaitCase{{1989, 7, 4, 12, 0, 0, 0}, 3, 2.5, 2.52},
                             WaitCase{{1989, 7, 4, 12, 0, 0, 60}, 2, 1.9, 1.92},
                             // Begun two seconds before midnight, it still lasts its three seconds.
                             WaitCase{{1989, 7, 4, 23, 59, 58, 0}, 3, 2.5, 2.52},
                             WaitCase{{1989, 12, 31, 23, 59, 59, 90}, 5, 4.6, 4.62},
                             WaitCase{{1989, 7, 4, 12, 0, 0, 0}, 0, 0.0, 0.0}),
                         WaitCaseName);

TEST(WaitSeconds, SleepsInAFewStepsRatherThanPolling) {
  sim::SimWorld world({1989, 7, 4, 12, 0, 0, 0});
  Platform platform = world.platform();
  Console console(platform);
  SettingsState settings;
  WaitSeconds(SettingsRun{console, settings}, 5);
  // Frames shown stand in for wake-ups: a loop that showed a frame on every short poll would go
  // far beyond three in five seconds.
  EXPECT_LE(world.display.FramesShown(), 3);
}

}  // namespace
}  // namespace horodial
