// How the program ends on a real terminal: the exit status, a terminal
// left as the shell needs it, and the last frame still readable on the
// normal screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty_screen.h"
#include "terminal_checks.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

using ::testing::IsEmpty;

constexpr char kShowKeysHeading[] = "Key codes as received, one key a line. Ctrl-C ends.";

enum class StartScreen { kTitle, kShowKeys };

struct EndingCase {
  std::string name;
  StartScreen screen;
  std::string keys;  // typed to end it, or
  int signal;        // sent to end it
  int status;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class EndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingTest, EndsWithItsStatusAndRestoresTheTerminal) {
  const EndingCase& c = GetParam();
  const bool title = c.screen == StartScreen::kTitle;
  ProgramRun run(title ? std::vector<std::string>{} : std::vector<std::string>{"--show-keys"});
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitForText(title ? kTitleTagLine : kShowKeysHeading, kStartTimeout))
      << pty.ScreenText();
  if (title) {
    pty.WaitUntil([&] { return TitleDifferences(pty, CheckColours::kNo).empty(); }, kReactTimeout);
  }
  if (!c.keys.empty()) pty.Type(c.keys);
  if (c.signal != 0) pty.Signal(c.signal);

  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, c.status);
  ExpectTerminalRestored(pty);
  if (title) {
    EXPECT_THAT(TitleDifferences(pty, CheckColours::kNo), IsEmpty()) << pty.ScreenText();
  } else {
    EXPECT_EQ(TrimRight(pty.RowText(1)), kShowKeysHeading) << pty.ScreenText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(EndingCase{"TitleCtrlC", StartScreen::kTitle, "\x03", 0, 130},
                      EndingCase{"TitleSigint", StartScreen::kTitle, "", SIGINT, 128 + SIGINT},
                      EndingCase{"TitleSigterm", StartScreen::kTitle, "", SIGTERM, 128 + SIGTERM},
                      EndingCase{"TitleSighup", StartScreen::kTitle, "", SIGHUP, 128 + SIGHUP},
                      EndingCase{"TitleSigquit", StartScreen::kTitle, "", SIGQUIT, 128 + SIGQUIT},
                      EndingCase{"KeysCtrlC", StartScreen::kShowKeys, "\x03", 0, 130},
                      EndingCase{"KeysSighup", StartScreen::kShowKeys, "", SIGHUP, 128 + SIGHUP}),
    [](const auto& info) { return info.param.name; });

// After its pause the title waits for any key; the key ends the run on a
// blank screen with status 0.
TEST(NormalEndTest, TitleWaitsForAKeyThenEndsOnABlankScreen) {
  ProgramRun run;
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitForText(kTitleTagLine, kStartTimeout)) << pty.ScreenText();
  EXPECT_FALSE(pty.WaitForExit(Millis{4000}).has_value()) << "ended without a key";
  EXPECT_THAT(TitleDifferences(pty, CheckColours::kYes), IsEmpty());

  pty.Type("x");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
  ExpectTerminalRestored(pty);
  ExpectBlankScreen(pty);
}

}  // namespace
}  // namespace horodial::e2e
