// How the program ends on a real terminal: the exit status, a terminal
// left as the shell needs it, and the last frame still readable on the
// normal screen with the shell's prompt below it. The endings by a signal
// keep the world at real time, the signal arriving as it would.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "key_viewer_reading.h"
#include "main_menu_reading.h"
#include "program_run.h"
#include "pty_screen.h"
#include "terminal_checks.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

using ::testing::IsEmpty;

constexpr char kNoModemLine[] = "MODEM NOT RESPONDING";
constexpr char kHitAnyKeyLine[] = "Hit any key to return to system";
// The title's pause, then the modem set-up on the emulated line.
constexpr Millis kMenuTimeout{12000};

enum class StartScreen { kTitle, kShowKeys, kMainMenu };

struct EndingCase {
  std::string name;
  StartScreen screen;
  std::string keys;  // typed to end it, or
  int signal;        // sent to end it
  int status;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> ArgumentsFor(StartScreen screen) {
  if (screen == StartScreen::kShowKeys) return {"--show-keys"};
  return {};
}

// Waits until the screen is up and whole.
void BringUp(PtyScreen& pty, StartScreen screen) {
  switch (screen) {
    case StartScreen::kTitle:
      ASSERT_TRUE(pty.WaitForText(kTitleTagLine, kStartTimeout)) << pty.ScreenText();
      pty.WaitUntil([&] { return TitleDifferences(pty, CheckColours::kNo).empty(); },
                    kReactTimeout);
      return;
    case StartScreen::kShowKeys:
      ASSERT_TRUE(pty.WaitForText(kShowKeysHeading, kStartTimeout)) << pty.ScreenText();
      return;
    case StartScreen::kMainMenu:
      ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kMenuTimeout)) << pty.ScreenText();
      // Drawn to the end: only the clock changes from here on, once a second.
      pty.WaitForQuiet(Millis{300}, kReactTimeout);
      return;
  }
}

void EndIt(PtyScreen& pty, const EndingCase& c) {
  if (!c.keys.empty()) pty.Type(c.keys);
  if (c.signal != 0) pty.Signal(c.signal);
}

void ExpectEndedWith(PtyScreen& pty, int wanted) {
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, wanted);
}

void ExpectFrameStillShows(const PtyScreen& pty, StartScreen screen) {
  switch (screen) {
    case StartScreen::kTitle:
      EXPECT_THAT(TitleDifferences(pty, CheckColours::kNo), IsEmpty()) << pty.ScreenText();
      return;
    case StartScreen::kShowKeys:
      EXPECT_EQ(TrimRight(pty.RowText(1)), kShowKeysHeading) << pty.ScreenText();
      return;
    case StartScreen::kMainMenu:
      EXPECT_TRUE(MenuShows(pty)) << pty.ScreenText();
      return;
  }
}

// A row below the screen, so the whole last frame stays in view with the
// prompt's row under it.
class EndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingTest, EndsWithItsStatusAndRestoresTheTerminal) {
  const EndingCase& c = GetParam();
  ProgramRun run(ArgumentsFor(c.screen), kFrameRows + 1);
  PtyScreen& pty = run.pty;
  ASSERT_NO_FATAL_FAILURE(BringUp(pty, c.screen));
  EndIt(pty, c);

  ASSERT_NO_FATAL_FAILURE(ExpectEndedWith(pty, c.status));
  ExpectTerminalRestored(pty);
  ExpectFrameStillShows(pty, c.screen);
  ExpectPromptBelowTheFrame(pty);
}

const EndingCase kTitleCtrlC{"TitleCtrlC", StartScreen::kTitle, "\x03", 0, 130};
const EndingCase kMenuCtrlC{"MenuCtrlC", StartScreen::kMainMenu, "\x03", 0, 130};
const EndingCase kMenuSigterm{"MenuSigterm", StartScreen::kMainMenu, "", SIGTERM, 128 + SIGTERM};

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(
        kTitleCtrlC, EndingCase{"TitleSigint", StartScreen::kTitle, "", SIGINT, 128 + SIGINT},
        EndingCase{"TitleSigterm", StartScreen::kTitle, "", SIGTERM, 128 + SIGTERM},
        EndingCase{"TitleSighup", StartScreen::kTitle, "", SIGHUP, 128 + SIGHUP},
        EndingCase{"TitleSigquit", StartScreen::kTitle, "", SIGQUIT, 128 + SIGQUIT},
        EndingCase{"KeysCtrlC", StartScreen::kShowKeys, "\x03", 0, 130},
        EndingCase{"KeysSighup", StartScreen::kShowKeys, "", SIGHUP, 128 + SIGHUP}, kMenuCtrlC,
        kMenuSigterm,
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

// On a terminal of just 25 rows the frame scrolls up a row to make room
// for the prompt: its lowest row with text ends up right above the cursor
// (the menu's bottom border, the title's credit line).
class ExactFitEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ExactFitEndingTest, LeavesTheFrameJustAboveThePrompt) {
  const EndingCase& c = GetParam();
  ProgramRun run(ArgumentsFor(c.screen), kFrameRows);
  PtyScreen& pty = run.pty;
  ASSERT_NO_FATAL_FAILURE(BringUp(pty, c.screen));
  const FrameRow lowest = LowestRowWithText(pty);
  EndIt(pty, c);

  ASSERT_NO_FATAL_FAILURE(ExpectEndedWith(pty, c.status));
  ExpectTerminalRestored(pty);
  ExpectFrameRowKept(pty, lowest);
  ExpectPromptBelowTheFrame(pty);
}

INSTANTIATE_TEST_SUITE_P(Endings, ExactFitEndingTest,
                         ::testing::Values(kTitleCtrlC, kMenuCtrlC, kMenuSigterm),
                         [](const auto& info) { return info.param.name; });

// Past the title's pause the start-up wakes the modem; when none answers,
// the program reports it, throws away keys typed during the report's first
// second, and ends on the next key with a failure status, the report left
// readable on the normal screen above the prompt. At real time: the
// title's pause and the report's first second are measured on the wall
// clock.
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
  const FrameRow lowest = LowestRowWithText(pty);
  pty.Type("x");
  const auto status = pty.WaitForExit(kReactTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_NE(status->code, 0);
  ExpectTerminalRestored(pty);
  EXPECT_TRUE(pty.ScreenContains(kNoModemLine)) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains(kHitAnyKeyLine)) << pty.ScreenText();
  ExpectFrameRowKept(pty, lowest);
  ExpectPromptBelowTheFrame(pty);
}

}  // namespace
}  // namespace horodial::e2e
