/*
 * Checks how PC colours are shown on terminals with sixteen colours, eight colours or none. A
 * depth is chosen from what the terminal offers; that depth then decides which colour pairs are
 * defined and which pair and attributes a foreground and background get. The pair tests compare
 * these two results with each other, since a look is right only if its pair was defined with the
 * same colours.
 */
#include "platform/posix/colour_plan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace horodial::posix {
namespace {

// The PC counts blue as 1 and red as 4, the terminal the other way round; green (2) and brightness
// (8) keep their places. So 3, which is 2 + 1, becomes 2 + 4 = 6, and 14, which is 8 + 4 + 2,
// becomes 8 + 1 + 2 = 11.
TEST(TerminalColour, SwapsRedAndBlueAndKeepsBrightness) {
  const std::vector<std::pair<int, int>> cases{{0, 0},  {1, 4},   {2, 2},   {3, 6},  {4, 1},
                                               {5, 5},  {6, 3},   {7, 7},   {8, 8},  {9, 12},
                                               {12, 9}, {14, 11}, {11, 14}, {15, 15}};
  for (const auto& [pc, terminal] : cases) EXPECT_EQ(TerminalColour(pc), terminal) << pc;
}

TEST(ColourDepth, FollowsColoursAndPairs) {
  struct Case {
    bool hasColours;
    int colours, pairs;
    ColourDepth depth;
  };
  // Sixteen foregrounds on eight backgrounds make 128 pairs, and with pair 0 left alone the
  // terminal needs 129. Eight on eight make 64 with pair 0 in use. One pair too few drops to the
  // next lower depth.
  const std::vector<Case> cases{{false, 256, 65536, ColourDepth::kMonochrome},
                                {true, 256, 65536, ColourDepth::kSixteen},
                                {true, 16, 129, ColourDepth::kSixteen},
                                {true, 16, 128, ColourDepth::kEight},
                                {true, 8, 64, ColourDepth::kEight},
                                {true, 8, 63, ColourDepth::kMonochrome},
                                {true, 2, 64, ColourDepth::kMonochrome}};
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourDepth(c.hasColours, c.colours, c.pairs), c.depth)
        << c.colours << " colours, " << c.pairs << " pairs";
  }
}

// Each depth: every PC combination lands on a pair that holds its colours,
// distinct combinations never share a pair, and pair numbers fit the
// terminal's count.
class PairPlanTest : public ::testing::TestWithParam<ColourDepth> {
 protected:
  // emplace reports false when the pair number is already in the map, which is how a second
  // definition is caught.
  std::map<int, std::pair<int, int>> Defined() const {
    std::map<int, std::pair<int, int>> defined;
    for (const PairColours& p : PairsToDefine(GetParam())) {
      EXPECT_TRUE(defined.emplace(p.pair, std::pair{p.foreground, p.background}).second)
          << "pair " << p.pair << " defined twice";
    }
    return defined;
  }
};

TEST_P(PairPlanTest, EveryCombinationShowsItsOwnColours) {
  const bool sixteen = GetParam() == ColourDepth::kSixteen;
  std::map<int, std::pair<int, int>> defined = Defined();
  if (!sixteen) defined.emplace(0, std::pair{7, 0});  // assume_default_colors
  const int pairLimit = sixteen ? 129 : 64;
  // The key includes bold because with eight colours 128 combinations share 64 pairs: 7 on 0 and
  // 15 on 0 both use pair 0 and differ in bold alone.
  std::set<std::tuple<int, bool>> seen;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      const CellLook look =
          LookOf(GetParam(), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg));
      ASSERT_GE(look.pair, 0);
      ASSERT_LT(look.pair, pairLimit);
      // This must come before the lookup below, since operator[] would quietly add a missing pair
      // as 0 on 0.
      ASSERT_TRUE(defined.contains(look.pair)) << fg << " on " << bg;
      // With eight colours the bright half loses its 8 and gets bold instead: 12 becomes 4, which
      // the terminal shows as its colour 1.
      const int shownFg = sixteen ? TerminalColour(fg) : TerminalColour(fg & 7);
      EXPECT_EQ(defined[look.pair], (std::pair{shownFg, TerminalColour(bg)})) << fg << " on " << bg;
      EXPECT_EQ(look.bold, !sixteen && fg >= 8) << fg << " on " << bg;
      EXPECT_FALSE(look.reverse);
      EXPECT_TRUE(seen.emplace(look.pair, look.bold).second) << fg << " on " << bg << " shared";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ColourTerminals, PairPlanTest,
                         ::testing::Values(ColourDepth::kSixteen, ColourDepth::kEight),
                         [](const ::testing::TestParamInfo<ColourDepth>& info) {
                           return info.param == ColourDepth::kSixteen ? "Sixteen" : "Eight";
                         });

TEST(PairPlan, EightColoursLeaveWhiteOnBlackToPairZero) {
  EXPECT_EQ(LookOf(ColourDepth::kEight, 7, 0).pair, 0);
  EXPECT_EQ(LookOf(ColourDepth::kEight, 15, 0), (CellLook{0, true, false}));
  // 8 x 8 combinations less the one that pair 0 already shows.
  EXPECT_EQ(PairsToDefine(ColourDepth::kEight).size(), 63U);
  EXPECT_EQ(PairsToDefine(ColourDepth::kSixteen).size(), 128U);
  EXPECT_TRUE(PairsToDefine(ColourDepth::kMonochrome).empty());
}

// Without colours the pair stays 0. Black on white is reversed and a bright foreground is bold,
// even on white; the other combinations here are plain, so 1 on 7 is not reversed and 0 on 0 is
// not hidden.
TEST(PairPlan, MonochromeUsesAttributesOnly) {
  struct Case {
    std::uint8_t fg, bg;
    CellLook look;
  };
  const std::vector<Case> cases{{0, 7, {0, false, true}},  {15, 0, {0, true, false}},
                                {15, 7, {0, true, false}}, {7, 0, {0, false, false}},
                                {0, 0, {0, false, false}}, {1, 7, {0, false, false}},
                                {7, 7, {0, false, false}}};
  for (const Case& c : cases) {
    EXPECT_EQ(LookOf(ColourDepth::kMonochrome, c.fg, c.bg), c.look)
        << int{c.fg} << " on " << int{c.bg};
  }
}

}  // namespace
}  // namespace horodial::posix
