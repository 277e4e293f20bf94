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
constexpr char kNoModemLine[] = "MODEM NOT RESPONDING";
constexpr char kHitAnyKeyLine[] = "Hit any key to return to system";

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
    ::testing::Values(
        EndingCase{"TitleCtrlC", StartScreen::kTitle, "\x03", 0, 130},
        EndingCase{"TitleSigint", StartScreen::kTitle, "", SIGINT, 128 + SIGINT},
        EndingCase{"TitleSigterm", StartScreen::kTitle, "", SIGTERM, 128 + SIGTERM},
        EndingCase{"TitleSighup", StartScreen::kTitle, "", SIGHUP, 128 + SIGHUP},
        EndingCase{"TitleSigquit", StartScreen::kTitle, "", SIGQUIT, 128 + SIGQUIT},
        EndingCase{"KeysCtrlC", StartScreen::kShowKeys, "\x03", 0, 130},
        EndingCase{"KeysSighup", StartScreen::kShowKeys, "", SIGHUP, 128 + SIGHUP},
        // The other signals whose default would end the
        // process with the terminal left raw.
        EndingCase{"TitleSigpipe", StartScreen::kTitle, "", SIGPIPE, 128 + SIGPIPE},
        EndingCase{"TitleSigusr1", StartScreen::kTitle, "", SIGUSR1, 128 + SIGUSR1},
        EndingCase{"TitleSigusr2", StartScreen::kTitle, "", SIGUSR2, 128 + SIGUSR2},
        EndingCase{"TitleSigalrm", StartScreen::kTitle, "", SIGALRM, 128 + SIGALRM},
        EndingCase{"TitleSigvtalrm", StartScreen::kTitle, "", SIGVTALRM, 128 + SIGVTALRM},
        EndingCase{"TitleSigprof", StartScreen::kTitle, "", SIGPROF, 128 + SIGPROF},
        EndingCase{"TitleSigio", StartScreen::kTitle, "", SIGIO, 128 + SIGIO},
        EndingCase{"TitleSigpwr", StartScreen::kTitle, "", SIGPWR, 128 + SIGPWR},
        EndingCase{"TitleSigxcpu", StartScreen::kTitle, "", SIGXCPU, 128 + SIGXCPU},
        EndingCase{"TitleSigxfsz", StartScreen::kTitle, "", SIGXFSZ, 128 + SIGXFSZ},
        EndingCase{"TitleSigrtmin", StartScreen::kTitle, "", SIGRTMIN, 128 + SIGRTMIN},
        EndingCase{"KeysSigrtmax", StartScreen::kShowKeys, "", SIGRTMAX, 128 + SIGRTMAX}),
    [](const auto& info) { return info.param.name; });

// Past the title's pause the start-up wakes the modem; when none answers,
// the program reports it, throws away keys typed during the report's first
// second, and ends on the next key with a failure status, the report left
// readable on the normal screen.
TEST(NoModemTest, ReportsTheSilentModemAndEndsOnAKey) {
  ProgramRun run({"--sim-fault=silent-modem"});
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitForText(kTitleTagLine, kStartTimeout)) << pty.ScreenText();
  EXPECT_FALSE(pty.WaitForText(kNoModemLine, Millis{2400})) << "the title's pause was cut short";
  EXPECT_THAT(TitleDifferences(pty, CheckColours::kYes), IsEmpty());
  ASSERT_TRUE(pty.WaitUntil(
      [&] { return pty.ScreenContains(kNoModemLine) && pty.ScreenContains(kHitAnyKeyLine); },
      Millis{8000}))
      << pty.ScreenText();

  pty.Type("a");
  EXPECT_FALSE(pty.WaitForExit(Millis{1500}).has_value()) << "a key typed too early ended it";
  pty.Type("x");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_NE(status->code, 0);
  ExpectTerminalRestored(pty);
  EXPECT_TRUE(pty.ScreenContains(kNoModemLine)) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains(kHitAnyKeyLine)) << pty.ScreenText();
}

}  // namespace
}  // namespace horodial::e2e
