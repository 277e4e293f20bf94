// --query on the simulated modem: the time call reports how far the
// computer's clock is from the service, which starts 197 s ahead of it (the
// two run on one time base, so to the millisecond), and the clock is left
// as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "main_menu_reading.h"
#include "piped_run.h"
#include "program_run.h"
#include "query_log.h"

namespace horodial::e2e {
namespace {

constexpr Millis kCallTimeout{30000};
constexpr char kOffsetRow[] = "Offset from USNO time:   +197.000 s, not set";

TEST(QueryTest, WithoutATerminalLogsTheOffsetAndStepsNothing) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run =
      RunPiped(HorodialCommand({"--simulate", kFastWorld, "--query"}), dir.Path(), kCallTimeout);
  ExpectQueryLogged(run);
}

// On a terminal too the query makes the call by itself, with no menu first,
// and the program ends on its report, the clock not set.
TEST(QueryTest, OnATerminalCallsAtOnceAndEndsOnTheReport) {
  ProgramRun run({"--query", kFastWorld, kSimMorning});
  PtyScreen& pty = run.pty;
  bool menuShown = false;
  ASSERT_TRUE(pty.WaitUntil(
      [&] {
        menuShown = menuShown || MenuShows(pty);
        return pty.ScreenContains(kOffsetRow);
      },
      kCallTimeout))
      << pty.ScreenText();
  EXPECT_FALSE(menuShown);
  const auto status = pty.WaitForExit(kCallTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(pty.ScreenContains(kOffsetRow)) << pty.ScreenText();
  EXPECT_FALSE(pty.ScreenContains("Computer Time set to:")) << pty.ScreenText();
}

}  // namespace
}  // namespace horodial::e2e
