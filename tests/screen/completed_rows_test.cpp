// The rows the text window hands to a display without a screen: one per
// line, a line that wrapped included, and none outside the window.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/text_screen.h"
#include "support/case_name.h"

namespace horodial {
namespace {

// The rows are compared whole and in order, so an empty list means that nothing may be handed
// over.
struct CompletedRowsCase {
  const char* name;
  std::function<void(TextScreen&)> draw;
  std::vector<std::string> rows;
};

class CompletedRowsTest : public ::testing::TestWithParam<CompletedRowsCase> {};

TEST_P(CompletedRowsTest, AreTheLinesDrawnInTheWindow) {
  TextScreen screen;
  // Rows 1 and 25 are left outside the window, which the last case relies on.
  screen.SetWindow(2, 24);
  GetParam().draw(screen);
  EXPECT_EQ(screen.TakeCompletedRows(), GetParam().rows);
  // The first call must have emptied the store, or a caller that polls would show rows twice.
  EXPECT_TRUE(screen.TakeCompletedRows().empty());  // each row is handed over once
}

// 152 characters, so the line wraps once after column 80. The 150 letters must come back joined,
// without the two blanks at the end.
const std::string kLong = std::string(80, 'a') + std::string(70, 'b') + "  ";

INSTANTIATE_TEST_SUITE_P(
    TextWindow, CompletedRowsTest,
    ::testing::Values(CompletedRowsCase{"LinesWithoutTheirTrailingBlanks",
                                        [](TextScreen& s) {
                                          // Blanks at the end are dropped, but an empty line still
                                          // counts as a row. The last row has only a carriage
                                          // return, which is enough to complete it.
                                          s.PrintLine("CONNECT 1200   ");
                                          s.PrintLine("");
                                          s.Print("*\r");
                                        },
                                        {"CONNECT 1200", "", "*"}},
                      CompletedRowsCase{"AWrappedLineIsOneRow",
                                        [](TextScreen& s) { s.PrintLine(kLong); },
                                        {std::string(80, 'a') + std::string(70, 'b')}},
                      CompletedRowsCase{"AWrappedLineOnTheBottomRowScrollsAndStaysWhole",
                                        [](TextScreen& s) {
                                          // From the bottom row of the window, 200 characters need
                                          // three screen rows of 80, 80 and 40, so the window
                                          // scrolls while the line is still open.
                                          s.MoveTo(24, 1);
                                          s.PrintLine(std::string(200, 'c'));
                                        },
                                        {std::string(200, 'c')}},
                      CompletedRowsCase{"ALineOfExactlyEightyIsNotJoinedToTheNext",
                                        [](TextScreen& s) {
                                          // The row is full but no character has gone past column
                                          // 80, so this is not a wrap and "e" must stay a row of
                                          // its own.
                                          s.PrintLine(std::string(80, 'd'));
                                          s.PrintLine("e");
                                        },
                                        {std::string(80, 'd'), "e"}},
                      CompletedRowsCase{"AWrapNotYetEndedWaitsForItsLineEnd",
                                        [](TextScreen& s) { s.Print(std::string(85, 'f')); },
                                        {}},
                      CompletedRowsCase{"AWrappedLineLeftByAMoveIsHandedOver",
                                        [](TextScreen& s) {
                                          // The move comes with 80 characters on a full row and 5
                                          // on the next. Only the full row is expected; the
                                          // unfinished 5 are not handed over, nor joined to "h".
                                          s.Print(std::string(85, 'g'));
                                          s.MoveTo(10, 1);
                                          s.PrintLine("h");
                                        },
                                        {std::string(80, 'g'), "h"}},
                      CompletedRowsCase{"AWrappedLineLeftByAClearIsHandedOver",
                                        [](TextScreen& s) {
                                          // The 81st character is the one that forces the wrap.
                                          // The clear then hands over the 80 before it and drops
                                          // the one left on the new row.
                                          s.Print(std::string(81, 'i'));
                                          s.Clear();
                                        },
                                        {std::string(80, 'i')}},
                      CompletedRowsCase{"RowsOutsideTheWindowAreNotHandedOver",
                                        [](TextScreen& s) {
                                          // Both lines are ended properly, so only their place
                                          // outside rows 2 to 24 can keep them back.
                                          s.MoveTo(1, 1);
                                          s.PrintLine("title");
                                          s.MoveTo(25, 1);
                                          s.PrintLine("status");
                                        },
                                        {}}),
    testing::CaseName{});

}  // namespace
}  // namespace horodial
