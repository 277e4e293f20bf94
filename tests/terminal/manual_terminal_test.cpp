// The manual terminal: its screen, the keys it sends, the cursor it keeps
// and its close.

#include "terminal/manual_terminal.h"

#include <gtest/gtest.h>

#include <vector>

#include "terminal/terminal_fixture.h"

namespace horodial {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::kAltC;
using testing::RowText;
using testing::TerminalTest;
using testing::TrimRight;

void ExpectColours(const ScreenFrame& frame, int row, int first, int last, ColourPair colour) {
  for (int column = first; column <= last; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(frame.At(row, column).fg, colour.fg);
    EXPECT_EQ(frame.At(row, column).bg, colour.bg & 7);
  }
}

TEST_F(TerminalTest, StatusLineAndCaptureTextCellByCell) {
  terminal.captureOn = kFalse;
  const ScreenFrame before = run.console.screen.Frame();
  Arrive("READY\r", seconds(3));
  Press(kAltC, seconds(4));
  EXPECT_EQ(RunUntilEscAt(seconds(5)), EntryPoint::RestartFromSettings);

  const ColourPair inverse = run.console.colours.inverseColour;
  std::vector<ScreenFrame> terminalFrames;
  for (const ScreenFrame& f : world.display.Recorded()) {
    if (RowText(f, 25, 1, 25) == testing::kStatusStart) terminalFrames.push_back(f);
  }
  ASSERT_FALSE(terminalFrames.empty());
  const ScreenFrame& off = terminalFrames.front();
  EXPECT_EQ(RowText(off, 25),
            std::string(testing::kStatusStart) + " <Alt-C>apture Off " + std::string(36, ' '));
  ExpectColours(off, 25, 1, 44, inverse);
  for (int column = 45; column <= 80; ++column) {
    EXPECT_EQ(off.At(25, column), before.At(25, column)) << column;  // not written
  }
  EXPECT_EQ(off.cursorRow, 24);
  EXPECT_EQ(off.cursorColumn, 1);
  EXPECT_TRUE(off.cursorVisible);

  // Alt-C: " <Alt-C>apture On " over the longer text, whose last blank stays;
  // the text window keeps what it showed.
  const ScreenFrame& on = terminalFrames.back();
  EXPECT_EQ(RowText(on, 25, 26, 44), " <Alt-C>apture On  ");
  ExpectColours(on, 25, 1, 44, inverse);
  EXPECT_EQ(TrimRight(RowText(on, 23)), "READY");
  EXPECT_EQ(on.cursorRow, 24);
  EXPECT_EQ(on.cursorColumn, 1);
  EXPECT_EQ(terminal.captureOn, kTrue);
  EXPECT_EQ(line().Sent(), "");  // Alt-C goes nowhere
}

struct KeysCase {
  const char* name;
  std::vector<std::string> keys;
  std::string sent;
  int bells;
};

class TerminalKeysTest : public TerminalTest, public ::testing::WithParamInterface<KeysCase> {};

// Keys go out as the keyboard gives them and are not echoed; what shows
// comes back from the line.
TEST_P(TerminalKeysTest, SentAsTyped) {
  Delay at = seconds(1);
  for (const std::string& key : GetParam().keys) {
    Press(key, at);
    at += milliseconds(100);
  }
  const int bellsBefore = run.console.screen.Frame().bellCount;
  EXPECT_EQ(RunUntilEscAt(at), EntryPoint::RestartFromSettings);
  EXPECT_EQ(line().Sent(), GetParam().sent);
  EXPECT_EQ(LastTerminalFrame().bellCount - bellsBefore, GetParam().bells);
  EXPECT_EQ(TrimRight(RowText(LastTerminalFrame(), 24)), "");
  EXPECT_EQ(terminal.terminalColumn, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalKeysTest,
    ::testing::Values(
        KeysCase{"PlainAndEnter", {"A", "t", "z", "\r"}, "Atz\r", 0},
        KeysCase{"TabAsBlanks", {"a", "\t"}, "a       ", 0},
        KeysCase{"ArrowAsZeroAndScanCode", {std::string{'\0', 'H'}}, std::string{'\0', 'H'}, 0},
        KeysCase{"FunctionKey", {std::string{'\0', ';'}}, std::string{'\0', ';'}, 0},
        KeysCase{"BackspaceAtColumnOneRings", {"\b"}, "\b", 1}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

TEST_F(TerminalTest, BackspaceIsSentAndErasedOnTheScreen) {
  Arrive("ATZ", seconds(1));
  Press("\b", seconds(2));
  EXPECT_EQ(RunUntilEscAt(seconds(3)), EntryPoint::RestartFromSettings);
  EXPECT_EQ(line().Sent(), "\b");
  EXPECT_EQ(TrimRight(RowText(LastTerminalFrame(), 24)), "AT");
  EXPECT_EQ(terminal.terminalColumn, 3);
  EXPECT_EQ(LastTerminalFrame().cursorColumn, 3);
}

TEST_F(TerminalTest, CursorKeptFromOneUseToTheNext) {
  Arrive("OK", seconds(1));
  RunUntilEscAt(seconds(2));
  EXPECT_EQ(terminal.terminalRow, 24);
  EXPECT_EQ(terminal.terminalColumn, 3);
  line().Open(1);
  world.display.RecordFrames();
  RunUntilEscAt(seconds(4));
  const ScreenFrame& second = LastTerminalFrame();
  EXPECT_EQ(TrimRight(RowText(second, 24)), "");  // the screen was cleared in between
  EXPECT_EQ(second.cursorRow, 24);
  EXPECT_EQ(second.cursorColumn, 3);
}

// At 120 characters a second, each its own arrival, the screen follows in
// frames of several characters; keys typed meanwhile still go out.
TEST_F(TerminalTest, CharactersArrivingCloseTogetherShowInFewFrames) {
  const std::string text = "TWENTY FOUR CHARACTERS..";
  for (std::size_t i = 0; i < text.size(); ++i) {
    Arrive(text.substr(i, 1), seconds(1) + milliseconds(8) * static_cast<int>(i) +
                                  microseconds(333) * static_cast<int>(i));
  }
  Press("k", seconds(1) + milliseconds(100));
  EXPECT_EQ(RunUntilEscAt(seconds(2)), EntryPoint::RestartFromSettings);
  EXPECT_EQ(TrimRight(RowText(LastTerminalFrame(), 24)), text);
  EXPECT_EQ(line().Sent(), "k");
  int framesWithPart = 0;
  for (const ScreenFrame& frame : world.display.Recorded()) {
    const std::string row = TrimRight(RowText(frame, 24));
    if (!row.empty() && row != text) ++framesWithPart;
  }
  // 24 characters over 200 ms: a frame each 50 ms, not one a character.
  EXPECT_GE(framesWithPart, 2);
  EXPECT_LE(framesWithPart, 6);
}

// What waits when the terminal opens is dropped after two seconds; what
// comes after shows.
TEST_F(TerminalTest, CharactersWaitingAtEntryAreDropped) {
  Arrive("STALE\r", Delay{0});
  Arrive("FRESH", seconds(3));
  world.time.Advance(milliseconds(10));
  EXPECT_EQ(RunUntilEscAt(seconds(4)), EntryPoint::RestartFromSettings);
  EXPECT_FALSE(AnyFrameShows("STALE"));
  EXPECT_EQ(TrimRight(RowText(LastTerminalFrame(), 24)), "FRESH");
}

// After "Stopped by User" the line is closed: the first use fails with 52
// and the trap opens it again; the modem is not set up again.
TEST_F(TerminalTest, ClosedLineIsReopenedByTheTrap) {
  line().Close();
  const int opens = line().OpenCount();
  Arrive("OK\r", seconds(1));
  Press("X", seconds(2));
  EXPECT_EQ(RunUntilEscAt(seconds(3)), EntryPoint::RestartFromSettings);
  EXPECT_EQ(line().OpenCount(), opens + 1);
  EXPECT_EQ(line().Sent(), "X");
  EXPECT_TRUE(AnyFrameShows("OK"));
}

TEST_F(TerminalTest, EscHangsUpAndClearsWithoutAQuestionWhenNoLineWasCaptured) {
  terminal.captureOn = kTrue;
  Arrive("NO LINE END", seconds(1));
  EXPECT_EQ(RunUntilEscAt(seconds(2)), EntryPoint::RestartFromSettings);
  EXPECT_FALSE(line().IsOpen());
  EXPECT_EQ(terminal.capturePartial, "NO LINE END");
  EXPECT_FALSE(AnyFrameShows("Save Capture Buffer"));
  const ScreenFrame& last = run.console.screen.Frame();
  EXPECT_EQ(testing::ScreenText(last), std::string(25 * 80, ' '));
  EXPECT_EQ(run.console.screen.WindowBottom(), 25);
  EXPECT_FALSE(run.line.serialLine.receiveHandling);
}

}  // namespace
}  // namespace horodial
