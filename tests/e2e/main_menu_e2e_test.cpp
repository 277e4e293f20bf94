// From start to the main menu on the simulated modem, and out with Esc.

#include <gtest/gtest.h>

#include "main_menu_reading.h"
#include "program_run.h"
#include "pty_screen.h"
#include "terminal_checks.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

TEST(MainMenuTest, TitleThenMenuWithARunningClockThenEsc) {
  ProgramRun run;
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitForText(kTitleTagLine, kStartTimeout)) << pty.ScreenText();
  // The pause, then the modem set-up on the emulated line (about 7 s).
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

}  // namespace
}  // namespace horodial::e2e

namespace horodial::e2e {
namespace {

// A row below the screen, so the whole report stays in view above the
// prompt.
TEST(UnattendedTest, SetsTheClockShowsTheReportAndEnds) {
  ProgramRun run({"--sim-utc=1989-07-05T02:30:40", "--sim-clock=1989-07-05T02:29:58", "A"},
                 kFrameRows + 1);
  PtyScreen& pty = run.pty;
  const auto status = pty.WaitForExit(Millis{30000});
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectTerminalRestored(pty);
  // The report stays on the screen after the run.
  EXPECT_TRUE(pty.ScreenContains("Days & Dates Adjusted to Local Time")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Computer date set to: 07-04-1989")) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Connected to US Naval Observatory")) << pty.ScreenText();
  ExpectPromptBelowTheFrame(pty);
}

}  // namespace
}  // namespace horodial::e2e
