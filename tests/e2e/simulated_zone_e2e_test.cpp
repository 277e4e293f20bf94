// The demo's whole time call on the simulated modem, under two TZ settings:
// the computer's clock the program shows afterwards is the same correct
// instant in the chosen time standard either way.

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

// Seconds of the day of "HH:MM:SS"; -1 for anything else.
int SecondsOf(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return -1;
  return std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60 +
         std::stoi(text.substr(6, 2));
}

// The menu clock against the world's time, 08:00:00 Eastern Daylight when
// the program started, plus the time since then, less how far behind the
// clock is.
void ExpectMenuClock(const PtyScreen& pty, Clock::time_point started, int behind) {
  const double since = std::chrono::duration<double>(Clock::now() - started).count();
  const double expected = 8 * 3600 + since - behind;
  const int shown = SecondsOf(MenuClock24(pty));
  ASSERT_GE(shown, 0) << pty.ScreenText();
  EXPECT_NEAR(shown, expected, 1.6) << pty.ScreenText();
}

class SimulatedZoneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SimulatedZoneTest, ClockSetToTheSameInstant) {
  const std::string zone = GetParam();
  if (!HaveZoneData(zone)) {
    GTEST_SKIP() << "no time zone data for " << zone;
  }
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const Clock::time_point started = Clock::now();
  PtyScreen pty(HorodialCommand({"--simulate", "--sim-utc=2026-07-01T12:00:00"}), 25, 80,
                dir.Path(), {"TZ=" + zone});
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  ASSERT_NO_FATAL_FAILURE(ExpectMenuClock(pty, started, 197));  // the demo starts behind
  pty.Type("A");
  ASSERT_TRUE(pty.WaitForText("Press any key to continue..", kCallTimeout)) << pty.ScreenText();
  pty.Type("x");
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kCallTimeout)) << pty.ScreenText();
  ExpectMenuClock(pty, started, 0);
}

INSTANTIATE_TEST_SUITE_P(Zones, SimulatedZoneTest, kZoneCases, ZoneCaseName);

}  // namespace
}  // namespace horodial::e2e
