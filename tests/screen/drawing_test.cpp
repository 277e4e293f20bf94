/*
 * Draws on a fresh TextScreen in each check, then reads back the cells of its frame and the cursor
 * position.
 */
#include "screen/drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace horodial {
namespace {

// Columns count from 1 but the string from 0, so column 10 is at index 9.
std::string Row(const ScreenFrame& frame, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column)
    text += static_cast<char>(frame.At(row, column).ch);
  return text;
}

TEST(CentreText, StartsAtFortyLessHalfTheLength) {
  struct Case {
    std::string text;
    int column;
  };
  // The half is rounded down: 49 characters start at 40 - 24 = 16, 50 at 40 - 25 = 15, and 79 at
  // column 1.
  const Case cases[] = {
      {"Setting-up Modem", 32},  {std::string(49, 'x'), 16}, {std::string(50, 'x'), 15}, {"A", 40},
      {std::string(79, 'x'), 1},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    CentreText(screen, 12, c.text);
    const std::string row = Row(screen.Frame(), 12);
    // The made-up texts are found by their 'x'; a text without one is found by its first
    // character.
    EXPECT_EQ(
        static_cast<int>(row.find('x') == std::string::npos ? row.find(c.text[0]) : row.find('x')) +
            1,
        c.column)
        << c.text.size();
    EXPECT_EQ(screen.CursorColumn(), std::min(80, c.column + static_cast<int>(c.text.size())));
  }
}

TEST(CentreText, EmptyTextLeavesCursorInColumn40) {
  TextScreen screen;
  CentreText(screen, 12, "");
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), 40);
}

TEST(PrintAt, PrintsFromThePositionAndLeavesCursorAfter) {
  TextScreen screen;
  PrintAt(screen, 7, 10, "abc");
  EXPECT_EQ(Row(screen.Frame(), 7).substr(9, 3), "abc");
  EXPECT_EQ(screen.CursorColumn(), 13);
}

class DrawFrameBoxTest : public ::testing::TestWithParam<int> {};

TEST_P(DrawFrameBoxTest, FramesColumns1To52FromRow5) {
  const int inner = GetParam();
  TextScreen screen;
  screen.SetWindowWhole();
  // Printed through the whole-screen window, so that row 25 is filled too. The window is then cut
  // to rows 1 to 24, yet row 25 is still expected blank.
  screen.Print(std::string(kScreenColumns * kScreenRows, 'z'));  // all of it must be cleared
  screen.SetWindow(1, 24);
  screen.SetColour(14, 4);
  DrawFrameBox(screen, inner);
  const ScreenFrame& frame = screen.Frame();
  // A negative count is treated as none: 9 inner rows put the bottom edge in row 15, while 0 and
  // -3 both put it in row 6, right under the top edge.
  const int bottom = 6 + std::max(inner, 0);
  const std::string blank(80, ' ');
  // The box takes 52 columns, and these 28 fill the row up to 80.
  const std::string pad(28, ' ');
  for (int row = 1; row <= 25; ++row) {
    std::string expected = blank;
    if (row == 5) expected = "\xD5" + std::string(50, '\xCD') + "\xB8" + pad;
    if (row > 5 && row < bottom) expected = "\xB3" + std::string(50, ' ') + "\xB3" + pad;
    if (row == bottom) expected = "\xD4" + std::string(50, '\xCD') + "\xBE" + pad;
    EXPECT_EQ(Row(frame, row), expected) << "row " << row;
    // The colour set before the call must also reach the rows outside the box.
    EXPECT_EQ(frame.At(row, 1), (Cell{static_cast<std::uint8_t>(expected[0]), 14, 4})) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(InnerRows, DrawFrameBoxTest, ::testing::Values(9, 15, 0, -3, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // A test name may not hold a minus sign, so -3 becomes InnerMinus3.
                           const int rows = info.param;
                           return (rows < 0 ? "InnerMinus" : "Inner") +
                                  std::to_string(rows < 0 ? -rows : rows);
                         });

}  // namespace
}  // namespace horodial
