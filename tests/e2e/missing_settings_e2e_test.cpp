// Started where there is no settings file, the program says so after its
// title and Esc leaves it.

#include <gtest/gtest.h>

#include "program_run.h"
#include "pty_screen.h"
#include "terminal_checks.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

constexpr char kMissingFileLine[] = "A script (ASCII) file named 'HD340.DAT' must";
constexpr char kEscLine[] = "Esc to exit HORODIAL";

TEST(MissingSettingsTest, SaysSoAndEscEndsOnABlankScreen) {
  ProgramRun run({}, 25, 80, SettingsFile::kAbsent);
  PtyScreen& pty = run.pty;
  // The frame may arrive in more than one piece: wait for its first and last lines.
  ASSERT_TRUE(pty.WaitUntil(
      [&] { return pty.ScreenContains(kMissingFileLine) && pty.ScreenContains(kEscLine); },
      kStartTimeout))
      << pty.ScreenText();
  EXPECT_FALSE(pty.ScreenContains(kTitleTagLine));

  pty.Type("\x1b");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectTerminalRestored(pty);
  ExpectBlankScreen(pty);
}

}  // namespace
}  // namespace horodial::e2e
