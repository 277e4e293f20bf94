// The title screen as the program shows it at start-up, cell by cell.

#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.h"

namespace horodial {
namespace {

using testing::ProgramRunner;
using testing::RowText;

std::string Rep(int count, char ch) { return std::string(static_cast<std::size_t>(count), ch); }

// Rows 1-6 and 15-20 in full; 80 columns with the blanks after column 76.
std::string Expected(int row) {
  // The left edge takes 3 columns and the right edge 5, which leaves 72 of the 80 for what lies
  // between.
  const std::string in = "  \xBA";
  const std::string out = "\xBA    ";
  switch (row) {
    case 1:
      // 2 + 38 + 36 + 4 = 80. The character changes after column 40 here, but after column 41 in
      // row 18, so the two borders are not mirror images.
      return "  " + Rep(38, '\xC9') + Rep(36, '\xBB') + "    ";
    case 2:
      return in + Rep(72, '\xB0') + out;
    case 3:
      return in + Rep(72, '\xB1') + out;
    case 4:
    case 5:
    case 6:
    case 15:
    case 17:
      return in + Rep(72, ' ') + out;
    case 16:
      // 3 columns of edge and 36 blanks put the text in columns 40 to 43, and 36 + 4 + 32 fills
      // the 72 between the edges.
      return in + Rep(36, ' ') + "3.41" + Rep(32, ' ') + out;
    case 18:
      return "  " + Rep(39, '\xC8') + Rep(35, '\xBC') + "    ";
    case 19:
      return "  " + Rep(74, '\xB1') + "    ";
    case 20:
      return "  " + Rep(74, '\xB0') + "    ";
    // Cannot equal an 80-column row, so asking for a row without an expected text fails instead of
    // passing unnoticed.
    default:
      return "";
  }
}

class TitleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runner.PutDefaultSettingsFile();
    // A fatal failure in SetUp keeps the test body from running, so no test reads a screen that
    // never showed the title.
    ASSERT_TRUE(runner.RunUntilText("3.41"));
  }
  ProgramRunner runner;
};

TEST_F(TitleScreenTest, FramedRowsAreExact) {
  for (int row : {1, 2, 3, 4, 5, 6, 15, 16, 17, 18, 19, 20}) {
    EXPECT_EQ(RowText(runner.Screen(), row), Expected(row)) << "row " << row;
  }
  EXPECT_EQ(RowText(runner.Screen(), 16, 40, 43), "3.41");
}

TEST_F(TitleScreenTest, PictureRowsHoldBlockLettersWithShadeAndAShadowRow) {
  for (int row = 7; row <= 14; ++row) {
    const std::string text = RowText(runner.Screen(), row);
    EXPECT_EQ(text.substr(0, 5), "  \xBA  ") << row;
    EXPECT_EQ(text.substr(73), "  \xBA    ") << row;
    // Offsets count from 0: the first 5 characters are edge and margin, the next 68 the picture,
    // and the 7 from offset 73 on are margin and edge again.
    const std::string picture = text.substr(5, 68);
    EXPECT_EQ(picture.find_first_not_of("\xDB\xB1 "), std::string::npos) << row;
    const bool hasBlocks = picture.find('\xDB') != std::string::npos;
    // Rows 7 to 13 must hold solid blocks, and row 14 none, only shade.
    EXPECT_EQ(hasBlocks, row < 14) << row;
    EXPECT_NE(picture.find('\xB1'), std::string::npos) << row;
  }
}

TEST_F(TitleScreenTest, CentredLinesAndBlankRowsBelow) {
  const std::string slogan = "Sets System Time from U.S. Naval Observatory Time";
  EXPECT_EQ(RowText(runner.Screen(), 22), Rep(15, ' ') + slogan + Rep(16, ' '));
  const std::string credit = RowText(runner.Screen(), 23);
  const auto first = credit.find_first_not_of(' ');
  const auto last = credit.find_last_not_of(' ');
  ASSERT_NE(first, std::string::npos);
  // Ties the start to the length without fixing the words: the 49-character slogan above would
  // start in column 40 - 24 = 16, just after its 15 blanks.
  EXPECT_EQ(static_cast<int>(first) + 1, 40 - static_cast<int>(last - first + 1) / 2);
  for (int row : {21, 24, 25}) EXPECT_EQ(RowText(runner.Screen(), row), Rep(80, ' ')) << row;
}

TEST_F(TitleScreenTest, EveryCellIsYellowOnBlue) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = runner.Screen().At(row, column);
      // ASSERT stops at the first wrong cell, as a wrong scheme would otherwise report each of the
      // 2000.
      ASSERT_EQ(cell.fg, 14) << row << "," << column;
      ASSERT_EQ(cell.bg, 1) << row << "," << column;
    }
  }
}

// Does not use the fixture, whose SetUp runs to the title before a test could change the video
// mode.
TEST(TitleScreenMonochrome, IsGreyOnBlack) {
  ProgramRunner runner;
  runner.PutDefaultSettingsFile();
  runner.World().display.SetVideoMode(0x5007);
  ASSERT_TRUE(runner.RunUntilText("3.41"));
  // One drawn cell of the top border and the blank last cell of the screen stand for the rest.
  EXPECT_EQ(runner.Screen().At(1, 3), (Cell{0xC9, 7, 0}));
  EXPECT_EQ(runner.Screen().At(25, 80), (Cell{' ', 7, 0}));
}

}  // namespace
}  // namespace horodial
