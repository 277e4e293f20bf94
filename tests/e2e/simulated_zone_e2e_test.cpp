// The demo's whole time call on the simulated modem, under two TZ settings:
// the computer's clock the program shows afterwards is the same correct
// instant in the chosen time standard either way. The world runs at real
// time: the menu clock is read against the wall clock, to a second.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "main_menu_reading.h"
#include "program_run.h"
#include "zone_cases.h"

namespace horodial::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Millis kCallTimeout{30000};

class SimulatedZoneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SimulatedZoneTest, ClockSetToTheSameInstant) {
  const std::string zone = GetParam();
  if (!HaveZoneData(zone)) {
    GTEST_SKIP() << "no time zone data for " << zone;
  }
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const Clock::time_point started = Clock::now();
  PtyScreen pty(HorodialCommand({"--simulate", kSimMorning}), 25, 80, dir.Path(), {"TZ=" + zone});
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  // The demo's clock starts behind.
  EXPECT_NEAR(MenuClockBehindMorning(pty, started), 197, kMenuClockSlack) << pty.ScreenText();
  pty.Type("A");
  ASSERT_TRUE(pty.WaitForText("Press any key to continue..", kCallTimeout)) << pty.ScreenText();
  pty.Type("x");
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  EXPECT_NEAR(MenuClockBehindMorning(pty, started), 0, kMenuClockSlack) << pty.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Zones, SimulatedZoneTest, kZoneCases, ZoneCaseName);

}  // namespace
}  // namespace horodial::e2e
