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

namespace horodial::e2e {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr Millis kCallTimeout{30000};
constexpr char kOffsetRow[] = "Offset from USNO time:   +197.000 s, not set";

TEST(QueryTest, WithoutATerminalLogsTheOffsetAndStepsNothing) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run =
      RunPiped(HorodialCommand({"--simulate", kFastWorld, "--query"}), dir.Path(), kCallTimeout);
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const RunLog log = ReadLog(run.out);
  EXPECT_THAT(log.malformed, IsEmpty());
  ASSERT_FALSE(log.events.empty()) << run.out;
  EXPECT_EQ(log.events.front(), "time call: dialling ATDT12027621594");
  EXPECT_EQ(log.events.back(), "offset +197.000 s, not set") << run.out;
  EXPECT_THAT(log.events, Not(Contains(HasSubstr("clock stepped")))) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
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
