// From start to the main menu on the simulated modem, and out with Esc.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_menu_reading.h"
#include "program_run.h"
#include "pty_screen.h"
#include "terminal_checks.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

TEST(MainMenuTest, TitleThenMenuWithARunningClockThenEsc) {
  ProgramRun run({kFastWorld});
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitForText(kTitleTagLine, kStartTimeout)) << pty.ScreenText();
  // The pause, then the modem set-up on the emulated line (about 7 s of
  // the world).
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, Millis{12000})) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Eastern Daylight Time")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Modem Port COM1:")) << pty.ScreenText();
  // The clock moves on.
  const std::string before = MenuClock24(pty);
  EXPECT_EQ(before.substr(2, 1), ":") << pty.ScreenText();
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuClock24(pty) != before; }, Millis{2500}))
      << pty.ScreenText();

  pty.Type("\x1b");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectTerminalRestored(pty);
  ExpectBlankScreen(pty);
  EXPECT_EQ(pty.Cursor().row, 1);
  EXPECT_EQ(pty.Cursor().column, 1);
}

// At the idle menu only the clock changes, once a second. Each update is
// the changed digits and the second's marker with their colours and cursor
// moves (some 46 bytes); one that also set the attributes back to normal
// at its end took some 70. The world runs a little faster, its seconds
// still far enough apart to be read one by one.
TEST(MainMenuTest, EachSecondsUpdateIsSmall) {
  constexpr std::size_t kMostBytesAnUpdate = 60;
  constexpr std::size_t kUpdates = 7;
  ProgramRun run({"--sim-speed=5"});
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, Millis{12000})) << pty.ScreenText();
  const auto nextSecond = [&] {
    const std::string shown = MenuClock24(pty);
    return pty.WaitUntil([&] { return MenuClock24(pty) != shown; }, Millis{2500});
  };
  ASSERT_TRUE(nextSecond()) << pty.ScreenText();

  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < kUpdates; ++i) {
    const std::size_t before = pty.BytesRead();
    ASSERT_TRUE(nextSecond()) << pty.ScreenText();
    sizes.push_back(pty.BytesRead() - before);
  }
  // The median passes over the update that redraws the marker row at a
  // new minute.
  std::vector<std::size_t> sorted = sizes;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t median = sorted[kUpdates / 2];
  EXPECT_GT(median, 0U);
  EXPECT_LE(median, kMostBytesAnUpdate) << ::testing::PrintToString(sizes);
}

}  // namespace
}  // namespace horodial::e2e

namespace horodial::e2e {
namespace {

// A row below the screen, so the whole report stays in view above the
// prompt.
TEST(UnattendedTest, SetsTheClockShowsTheReportAndEnds) {
  ProgramRun run(
      {kFastWorld, "--sim-utc=2089-07-05T02:30:40", "--sim-clock=2089-07-05T02:29:58", "A"},
      kFrameRows + 1);
  PtyScreen& pty = run.pty;
  const auto status = pty.WaitForExit(Millis{30000});
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectTerminalRestored(pty);
  // The report stays on the screen after the run.
  EXPECT_TRUE(pty.ScreenContains("Days & Dates Adjusted to Local Time")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Computer date set to: 07-04-2089")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Connected to US Naval Observatory")) << pty.ScreenText();
  ExpectPromptBelowTheFrame(pty);
}

}  // namespace
}  // namespace horodial::e2e
