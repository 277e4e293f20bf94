/*
 * Checks the notice laid out for terminals smaller than the 80 by 25 screen, and the escape
 * sequence that asks a terminal to grow. Two parameterised tests share one list of sizes: the
 * first checks where the lines are placed, the second what they say. The wording is checked only
 * above 12 columns and with a row to spare, so the two narrowest sizes test placement alone.
 */
#include "platform/posix/size_notice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/posix/terminal_grow.h"

namespace horodial::posix {
namespace {

TEST(HoldsWholeScreen, NeedsEightyColumnsAndTwentyFiveRows) {
  EXPECT_TRUE(HoldsWholeScreen(80, 25));
  EXPECT_TRUE(HoldsWholeScreen(200, 60));
  EXPECT_FALSE(HoldsWholeScreen(79, 25));
  EXPECT_FALSE(HoldsWholeScreen(80, 24));
  EXPECT_FALSE(HoldsWholeScreen(0, 0));
}

struct Size {
  int columns, rows;
};

class SizeNoticeTest : public ::testing::TestWithParam<Size> {};

TEST_P(SizeNoticeTest, FitsAndIsCentred) {
  const auto [columns, rows] = GetParam();
  const std::vector<PlacedLine> lines = LayOutSizeNotice(columns, rows);
  ASSERT_FALSE(lines.empty());
  ASSERT_LE(static_cast<int>(lines.size()), rows);
  const int above = lines.front().row;
  const int below = rows - 1 - lines.back().row;
  // An odd number of spare rows cannot be split evenly: 5 lines in 24 rows leave 19, so 9 above
  // and 10 below must pass.
  EXPECT_LE(std::abs(above - below), 1) << "not centred vertically";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PlacedLine& line = lines[i];
    EXPECT_EQ(line.row, above + static_cast<int>(i));
    EXPECT_FALSE(line.text.empty());
    const int right = columns - line.column - static_cast<int>(line.text.size());
    EXPECT_GE(line.column, 0);
    EXPECT_GE(right, 0) << "line runs off: " << line.text;
    EXPECT_LE(std::abs(line.column - right), 1) << "not centred: " << line.text;
  }
}

TEST_P(SizeNoticeTest, SaysWhatIsNeededAndWhatThereIs) {
  const auto [columns, rows] = GetParam();
  const std::vector<PlacedLine> lines = LayOutSizeNotice(columns, rows);
  std::string text;
  // Wrapping may break a phrase anywhere between words, so the lines are rejoined with spaces
  // before the searches below.
  for (const PlacedLine& line : lines) text += line.text + (columns > 12 ? " " : "");
  if (static_cast<int>(lines.size()) < rows && columns > 12) {
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    EXPECT_NE(text.find("HORODIAL needs a terminal of at least 80 columns and 25 rows"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("(this one is " + size + ")."), std::string::npos) << text;
    EXPECT_NE(text.find("Please enlarge it:"), std::string::npos) << text;
    EXPECT_NE(text.find("resize -s 25 80"), std::string::npos) << text;
    EXPECT_NE(text.find("tmux resize-window -y 25"), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(SmallTerminals, SizeNoticeTest,
                         ::testing::Values(Size{80, 24}, Size{79, 25}, Size{132, 10}, Size{40, 10},
                                           Size{20, 30}, Size{7, 3}, Size{1, 1}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // names must be unique; 80 by 24 becomes Size80x24.
                           return "Size" + std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

// The window operation asks for 25 rows and 80 columns, and keeps what is
// larger already.
TEST(GrowRequest, AsksForTheScreensSizeKeepingALargerOne) {
  // Rows come first here, unlike in LayOutSizeNotice. Each dimension is raised separately, so 24
  // by 132 asks for 25 rows but keeps 132 columns.
  EXPECT_EQ(GrowRequest(24, 80), "\x1b[8;25;80t");
  EXPECT_EQ(GrowRequest(24, 132), "\x1b[8;25;132t");
  EXPECT_EQ(GrowRequest(50, 79), "\x1b[8;50;80t");
  EXPECT_EQ(GrowRequest(25, 80), "");
  EXPECT_EQ(GrowRequest(60, 200), "");
}

TEST(SizeNotice, NothingToDrawOnNoTerminal) { EXPECT_TRUE(LayOutSizeNotice(0, 5).empty()); }

}  // namespace
}  // namespace horodial::posix
