// The terminal harness itself, against small shell commands whose output is
// known byte for byte.

#include "pty_screen.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "process_probe.h"

namespace horodial::e2e {
namespace {

// Shorter than the sleeps of 5 and 10 s that end many of the scripts, so a single wait gives up
// while such a child still runs.
constexpr Millis kWait{3000};

// Scripts that end in "exec sleep" give the shell's pid to sleep, so a signal to the child reaches
// it directly and no second process is left over.
std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

struct CellCase {
  int column;
  char32_t ch;
  int fg;
  int bg;
  bool bold;
  bool reverse;
};

TEST(PtyScreenTest, ReadsGlyphsColoursAndAttributesIntoCells) {
  // The octal bytes are the UTF-8 forms of █ and ╔. 93 selects bright colour 8 + 3 = 11 and 44
  // selects colour 4, while 38;5;200 and 48;5;17 name palette entries directly. The reset before D
  // brings back the default colours.
  PtyScreen pty(Shell("printf '\\033[93;44mA\\033[0m\\033[38;5;200;48;5;17m\\342\\226\\210"
                      "\\033[1;7mC\\033[0mD\\033[31m\\342\\225\\224'; exec sleep 5"),
                25, 80);
  ASSERT_TRUE(pty.WaitForText("A█CD╔", kWait)) << pty.ScreenText();
  // C adds only bold and reverse, so it keeps the colours of the block before it. Reverse is
  // expected as a flag, with foreground and background not swapped.
  const std::vector<CellCase> cases{
      {1, U'A', 11, 4, false, false},
      {2, U'█', 200, 17, false, false},
      {3, U'C', 200, 17, true, true},
      {4, U'D', kDefaultColour, kDefaultColour, false, false},
      {5, U'╔', 1, kDefaultColour, false, false},
      {6, U' ', kDefaultColour, kDefaultColour, false, false},
  };
  for (const CellCase& expected : cases) {
    const ScreenCell cell = pty.Cell(1, expected.column);
    SCOPED_TRACE("column " + std::to_string(expected.column));
    EXPECT_EQ(cell.ch, expected.ch);
    EXPECT_EQ(cell.fg, expected.fg);
    EXPECT_EQ(cell.bg, expected.bg);
    EXPECT_EQ(cell.bold, expected.bold);
    EXPECT_EQ(cell.reverse, expected.reverse);
  }
  EXPECT_FALSE(pty.PenIsDefault());  // the red foreground is still in force
}

TEST(PtyScreenTest, TracksCursorAltScreenAndPenThroughModeChanges) {
  // The shell waits for a line between the two halves.
  PtyScreen pty(Shell("printf 'normal\\033[?1049h\\033[?25l\\033[1;41malt\\033[5;7H'; read x; "
                      "printf '\\033[?1049l\\033[?25h\\033[0m'; exec sleep 5"),
                25, 80);
  ASSERT_TRUE(pty.WaitForText("alt", kWait)) << pty.ScreenText();
  EXPECT_TRUE(pty.AltScreen());
  EXPECT_FALSE(pty.CursorVisible());
  EXPECT_FALSE(pty.PenIsDefault());
  // The sequence ESC [5;7H counts rows and columns from 1, as Cursor does.
  EXPECT_EQ(pty.Cursor().row, 5);
  EXPECT_EQ(pty.Cursor().column, 7);
  // This word was written to the main screen, which the alternate one hides; it must be back after
  // the switch below.
  EXPECT_FALSE(pty.ScreenContains("normal"));

  // The terminal's input processing turns the CR into the newline that ends the shell's read.
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitUntil([&] { return !pty.AltScreen(); }, kWait));
  // The reset is the last of the three sequences, so once it has arrived the cursor check below
  // needs no wait of its own.
  ASSERT_TRUE(pty.WaitUntil([&] { return pty.PenIsDefault(); }, kWait));
  EXPECT_TRUE(pty.CursorVisible());
  EXPECT_EQ(TrimRight(pty.RowText(1)), "normal");
  EXPECT_FALSE(pty.ScreenContains("alt"));
}

// Raw mode is needed because the reply has no newline to complete a line, and echo is off so that
// the reply cannot show up by itself.
TEST(PtyScreenTest, AnswersTheProgramsQueries) {
  // A cursor position report asked at row 3, column 5 comes back as the
  // program's input; the shell shows it in hex.
  PtyScreen pty(
      Shell("stty raw -echo; printf '\\033[3;5H\\033[6n'; "
            "r=$(head -c 6 | od -An -tx1); printf '\\033[10;1H[%s]' \"$r\"; exec sleep 5"),
      25, 80);
  // These are the bytes of ESC [ 3 ; 5 R, exactly the six that head waits for.
  EXPECT_TRUE(pty.WaitForText("[ 1b 5b 33 3b 35 52]", kWait)) << pty.ScreenText();
}

TEST(PtyScreenTest, ResizeReachesTheChildAndTheCells) {
  // The shell sits in wait, not behind a foreground sleep, so the trap runs as soon as the signal
  // comes. The sleep's streams are redirected so that it does not hold the terminal open.
  PtyScreen pty(Shell("trap 'kill $!; stty size; exit 0' WINCH; printf 'ready\\n'; "
                      "sleep 5 </dev/null >/dev/null 2>&1 & wait"),
                25, 80);
  // Printed after the trap is set, so the resize cannot come too early for it.
  ASSERT_TRUE(pty.WaitForText("ready", kWait));
  pty.Resize(30, 100);
  EXPECT_TRUE(pty.WaitForText("30 100", kWait)) << pty.ScreenText();
  EXPECT_EQ(pty.Terminal().Rows(), 30);
  EXPECT_EQ(pty.Terminal().Columns(), 100);
  // The far corner exists only at the new size, and nothing has been written there.
  EXPECT_EQ(pty.Cell(30, 100).ch, U' ');
}

TEST(PtyScreenTest, KeepsTheRawBytesTheChildWrote) {
  PtyScreen pty(Shell("printf 'a\\033[1mb\\n'"), 25, 80);
  // The wait also lasts until the terminal has closed, so the comparison sees the whole output.
  ASSERT_TRUE(pty.WaitForExit(kWait).has_value());
  // The terminal's output processing turns the newline into CR LF.
  EXPECT_EQ(pty.Output(), "a\x1b[1mb\r\n");
  EXPECT_EQ(pty.BytesRead(), pty.Output().size());
}

// A case that ends by a signal expects code -1, and one that exits expects signal 0.
struct ExitCase {
  std::string name;
  std::string script;
  int signalToSend;  // 0: none
  bool exited;
  int code;
  int signal;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the bytes of
// the struct.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class PtyExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(PtyExitTest, ReportsHowTheChildEnded) {
  const ExitCase& c = GetParam();
  PtyScreen pty(Shell(c.script), 25, 80);
  if (c.signalToSend != 0) {
    // Scripts that are sent a signal print this once they are set up; a SIGTERM before the trap
    // would end the shell with no exit code.
    ASSERT_TRUE(pty.WaitForText("ready", kWait));
    pty.Signal(c.signalToSend);
  }
  const auto status = pty.WaitForExit(kWait);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->exited, c.exited);
  EXPECT_EQ(status->signalled, !c.exited);
  EXPECT_EQ(status->code, c.code);
  EXPECT_EQ(status->signal, c.signal);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Endings, PtyExitTest,
                         ::testing::Values(ExitCase{"Status3", "exit 3", 0, true, 3, 0},
                                           ExitCase{"KilledItself", "kill -TERM $$", 0, false, -1,
                                                    SIGTERM},
                                           ExitCase{"HangUpSent", "printf ready; exec sleep 10",
                                                    SIGHUP, false, -1, SIGHUP},
                                           ExitCase{"CaughtAndExited",
                                                    "trap 'kill $!; exit 7' TERM; printf ready; "
                                                    "sleep 5 </dev/null >/dev/null 2>&1 & wait",
                                                    SIGTERM, true, 7, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(PtyScreenTest, WaitsGiveUpAtTheirDeadline) {
  PtyScreen pty(Shell("printf 'x'; exec sleep 10"), 25, 80);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pty.WaitForText("never", Millis{200}));
  EXPECT_FALSE(pty.WaitForExit(Millis{200}).has_value());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The two waits run one after the other, 200 ms each. The upper limit leaves room for a slow
  // machine but stays far below the child's 10 s.
  EXPECT_GE(elapsed, Millis{400});
  EXPECT_LT(elapsed, Millis{1500});
}

TEST(PtyScreenTest, QuietMeansNoOutputForTheWholePeriod) {
  // The second letter comes about 200 ms after the first, within the 400 ms of quiet, so the
  // period has to start again for both to be on the screen.
  PtyScreen bursts(Shell("printf a; sleep 0.2; printf b; exec sleep 5"), 25, 80);
  EXPECT_TRUE(bursts.WaitForQuiet(Millis{400}, kWait));
  EXPECT_EQ(TrimRight(bursts.RowText(1)), "ab");

  // Gaps of about 50 ms never add up to 300 ms of quiet, so the wait runs to its deadline.
  PtyScreen steady(Shell("while :; do printf x; sleep 0.05; done"), 25, 80);
  EXPECT_FALSE(steady.WaitForQuiet(Millis{300}, Millis{800}));
}

TEST(PtyScreenTest, StartsTheChildInTheGivenDirectory) {
  PtyScreen pty(Shell("pwd"), 25, 80, "/usr/share");
  ASSERT_TRUE(pty.WaitForExit(kWait).has_value());
  EXPECT_EQ(TrimRight(pty.RowText(1)), "/usr/share");
}

TEST(PtyScreenTest, DestructorEndsAndReapsTheChild) {
  pid_t pid = 0;
  {
    PtyScreen pty(Shell("printf ready; exec sleep 10"), 25, 80);
    ASSERT_TRUE(pty.WaitForText("ready", kWait));
    pid = pty.Pid();
    // Signal 0 sends nothing and only checks that the pid exists, which shows that the failure
    // after the block comes from the destructor.
    ASSERT_EQ(kill(pid, 0), 0);
  }
  // Reaped: the pid no longer names a process, not even a zombie.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace horodial::e2e

namespace horodial::e2e {
namespace {

// A shell that writes a line every 50 ms: stalled, it writes nothing and sits
// in write(2); resumed, its lines flow again.
TEST(PtyScreenTest, StalledOutputBlocksTheWriterUntilResumed) {
  // echo is built into the shell, so the process that blocks in write(2) is the child itself,
  // whose pid the probe looks at.
  PtyScreen pty(Shell("i=0; while :; do i=$((i+1)); echo line $i; sleep 0.05; done"), 25, 80);
  ASSERT_TRUE(pty.WaitForText("line 3", kWait)) << pty.ScreenText();
  pty.StallOutput();
  pty.ReadFor(Millis{300});  // what was on its way when the XOFF came
  const std::size_t stalled = pty.BytesRead();
  pty.ReadFor(Millis{700});
  // Unstalled, 700 ms would bring about a dozen more lines, so an equal count shows that the
  // output really stopped.
  EXPECT_EQ(pty.BytesRead(), stalled);
  EXPECT_TRUE(BlockedInWrite(pty.Pid()));
  pty.ResumeOutput();
  EXPECT_TRUE(pty.WaitUntil([&] { return pty.BytesRead() > stalled; }, kWait));
}

}  // namespace
}  // namespace horodial::e2e
