/*
 * Checks how text becomes the bytes sent on the line, and how a port specification is built and
 * read. Each table row starts with a fresh AsciiSendState, sends one text and compares both the
 * bytes and the column left in the state, because tabs are expanded from that column. A further
 * test keeps one state over several sends.
 */
#include "modem/ascii_sending.h"

#include <gtest/gtest.h>

#include "modem/serial_line.h"

namespace horodial {
namespace {

struct SendCase {
  const char* name;
  std::string text;
  std::string wire;
  int column;
};

class AsciiSendingTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(AsciiSendingTest, PutsTheRightBytesOnTheWire) {
  AsciiSendState state;
  EXPECT_EQ(AsciiModeBytes(GetParam().text, state), GetParam().wire);
  EXPECT_EQ(state.column, GetParam().column);
}

// A tab sends blanks up to the next multiple of eight. After abc the column is 3, so 8 - 3 = 5
// blanks go out; at column 8 a full eight go out and the column becomes 16. After ab and a
// backspace the column is 1, which leaves seven.
INSTANTIATE_TEST_SUITE_P(
    Rules, AsciiSendingTest,
    ::testing::Values(SendCase{"LineEndIsCarriageReturnAlone", "ATZ\r\n", "ATZ\r", 0},
                      SendCase{"TabAtLineStartIsEightBlanks", "\r\t", "\r        ", 8},
                      SendCase{"TabAfterThreeIsFiveBlanks", "abc\t", "abc     ", 8},
                      SendCase{"TabOnAStopStillSendsOne", "abcdefgh\t", "abcdefgh        ", 16},
                      SendCase{"BackspaceLowersTheColumn", "ab\b\t", "ab\b       ", 8},
                      SendCase{"BackspaceStopsAtZero", "\b\b", "\b\b", 0},
                      SendCase{"LineFeedAloneIsSent", "a\nb", "a\nb", 2},
                      SendCase{"OnlyTheFirstLineFeedIsSwallowed", "\r\n\n", "\r\n", 0},
                      SendCase{"ControlCharactersDoNotMoveTheColumn",
                               "\x1C\x07"
                               "a",
                               "\x1C\x07"
                               "a",
                               1},
                      SendCase{"CarriageReturnFlagClearedByOthers", "\rx\n", "\rx\n", 1}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

// The third send loses its line feed because the second ended in a carriage return, and its tab
// gives eight blanks because that return put the column back to 0. A new state for each send would
// let the line feed through.
TEST(AsciiSending, StateCarriesFromOneSendToTheNext) {
  AsciiSendState state;
  EXPECT_EQ(AsciiModeBytes("abc", state), "abc");
  EXPECT_EQ(AsciiModeBytes("\r", state), "\r");
  EXPECT_EQ(AsciiModeBytes("\n\t", state), "        ");
}

TEST(PortSpec, NamesThePortAndCarriesTheFixedOptions) {
  const std::string spec = "COM2:" + std::string(kPortOptions);
  EXPECT_EQ(spec, "COM2:1200,e,7,1,rs,cs,ds,asc");
  // Five characters of port name plus 23 of options.
  EXPECT_EQ(spec.size(), 28U);
  EXPECT_EQ(PortNumberOf(spec), 2);
  EXPECT_EQ(PortNumberOf("COM1:1200"), 1);
  EXPECT_EQ(PortNumberOf("com2:"), 2);
  // 0 means no usable port: another number, a missing colon or an empty text. Case does not
  // matter.
  EXPECT_EQ(PortNumberOf("COM3:"), 0);
  EXPECT_EQ(PortNumberOf("COM2"), 0);
  EXPECT_EQ(PortNumberOf(""), 0);
}

}  // namespace
}  // namespace horodial
