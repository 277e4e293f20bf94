// What the terminal does with received characters: filtering, showing,
// erasing and capturing, and the full capture buffer.

#include "terminal/terminal_receive.h"

#include <gtest/gtest.h>

#include "terminal/terminal_fixture.h"

namespace horodial {
namespace {

using testing::RowText;
using testing::TerminalTest;
using testing::TrimRight;

class ReceiveTest : public TerminalTest {
 protected:
  ReceiveTest() {
    run.console.screen.SetWindow(1, 24);
    terminal.terminalRow = 24;
    terminal.terminalColumn = 1;
  }

  void Receive(std::string_view bytes) {
    Arrive(bytes, world.time.Now());
    run.console.screen.MoveTo(terminal.terminalRow, terminal.terminalColumn);
    TerminalReceive(TheTerminal());
  }

  std::string Row(int row) { return TrimRight(RowText(run.console.screen.Frame(), row)); }
  int Bells() { return run.console.screen.Frame().bellCount; }
};

struct ReceiveCase {
  const char* name;
  std::string received;
  std::string row23;
  std::string row24;
  int column;  // of the terminal cursor afterwards
  std::string partial;
  std::string firstLine;  // "" for none captured
  int bells;
};

class ReceiveRulesTest : public ReceiveTest, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(ReceiveRulesTest, ShownAndCaptured) {
  const ReceiveCase& c = GetParam();
  terminal.captureOn = kTrue;
  Receive(c.received);
  EXPECT_EQ(Row(23), c.row23);
  EXPECT_EQ(Row(24), c.row24);
  EXPECT_EQ(terminal.terminalRow, 24);
  EXPECT_EQ(terminal.terminalColumn, c.column);
  EXPECT_EQ(terminal.capturePartial, c.partial);
  EXPECT_EQ(terminal.captureLines, c.firstLine.empty() ? 0 : 1);
  EXPECT_EQ(terminal.captureBuffer[0], c.firstLine);
  EXPECT_EQ(Bells(), c.bells);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReceiveRulesTest,
    ::testing::Values(
        ReceiveCase{"LineFeedDropped", "AB\nC", "", "ABC", 4, "ABC", "", 0},
        ReceiveCase{"CarriageReturnEndsRowAndLine", "ONE\r\nTWO", "ONE", "TWO", 4, "TWO", "ONE\r\n",
                    0},
        ReceiveCase{"BackspaceErasesAndIsNotCaptured", "ABC\bD", "", "ABD", 4, "ABCD", "", 0},
        ReceiveCase{"BackspaceAtColumnOneStaysThere", "\b\bX", "", "X", 2, "X", "", 0},
        ReceiveCase{"OutsideEditCharSetDropped", std::string("A\x1A\x1B\"|~`\x01\x7F") + '\0' + "B",
                    "", "AB", 3, "AB", "", 0},
        ReceiveCase{"CursorMovesShownAndCaptured", "AB\x1D\x1DX\x1CY", "", "XBY", 4,
                    "AB\x1D\x1DX\x1CY", "", 0},
        ReceiveCase{"BellRingsAndIsCaptured", "A\aB\r", "AB", "", 1, "", "A\aB\r\n", 1}),
    [](const ::testing::TestParamInfo<ReceiveCase>& info) { return std::string(info.param.name); });

TEST_F(ReceiveTest, NothingCapturedWhileCaptureIsOff) {
  terminal.captureOn = kFalse;
  Receive("ONE\rTWO");
  EXPECT_EQ(Row(23), "ONE");
  EXPECT_EQ(terminal.captureLines, 0);
  EXPECT_EQ(terminal.capturePartial, "");
}

// Past column 80 the text goes on at column 1 of the next row.
TEST_F(ReceiveTest, LongLineWrapsToTheNextRow) {
  terminal.captureOn = kTrue;
  Receive(std::string(80, 'x') + "yz");
  EXPECT_EQ(Row(23), std::string(80, 'x'));
  EXPECT_EQ(Row(24), "yz");
  EXPECT_EQ(terminal.terminalColumn, 3);
}

// A carriage return completing the 1000th line rings, switches capture off
// and writes the message below the row; the text that follows writes over
// the message.
TEST_F(ReceiveTest, ThousandthLineFillsTheBuffer) {
  terminal.captureOn = kTrue;
  terminal.captureLines = 999;
  terminal.terminalRow = 10;
  terminal.capturePartial = "EARLIER ";
  Receive("LAST\rNEXT");
  EXPECT_EQ(terminal.captureLines, 1000);
  EXPECT_EQ(terminal.captureBuffer[999], "EARLIER LAST\r\n");
  EXPECT_EQ(terminal.captureOn, kFalse);
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(Row(10), "LAST");
  EXPECT_EQ(Row(11), "NEXTure Buffer full");
  EXPECT_EQ(terminal.capturePartial, "");  // capture was off for NEXT
}

// Switched on again with the buffer full: the character is kept in the
// partial line, but the bell, the switch-off and the message come again.
TEST_F(ReceiveTest, CaptureOnAgainAtFullStoresNoLine) {
  terminal.captureOn = kTrue;
  terminal.captureLines = 1000;
  terminal.captureBuffer[999] = "KEPT\r\n";
  terminal.terminalRow = 5;
  Receive("X\r");
  EXPECT_EQ(terminal.captureLines, 1000);
  EXPECT_EQ(terminal.captureBuffer[999], "KEPT\r\n");
  EXPECT_EQ(terminal.capturePartial, "X");
  EXPECT_EQ(terminal.captureOn, kFalse);
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(Row(6), "Capture Buffer full");
}

}  // namespace
}  // namespace horodial
