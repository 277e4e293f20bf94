// A terminal smaller than 80x25 gets a message about the size instead of a
// clipped screen; once it is large enough the whole title shows again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "key_viewer_reading.h"
#include "program_run.h"
#include "pty_screen.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

using ::testing::IsEmpty;

// The message names the size the program needs, and no part of the title
// shows next to it.
bool ShowsSizeMessage(const PtyScreen& pty) {
  return pty.ScreenContains("80") && pty.ScreenContains("25") && !pty.ScreenContains("╔") &&
         !pty.ScreenContains("░") && !pty.ScreenContains("Sets System Time");
}

bool ShowsWholeTitle(const PtyScreen& pty) {
  return TitleDifferences(pty, CheckColours::kYes).empty();
}

struct SizeCase {
  std::string name;
  int rows;
  int cols;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class SmallTerminalTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SmallTerminalTest, StartsWithTheMessageThenShowsTheTitleWhenLargeEnough) {
  const SizeCase& c = GetParam();
  ProgramRun run({}, c.rows, c.cols);
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return ShowsSizeMessage(pty); }, kStartTimeout))
      << pty.ScreenText();

  pty.Resize(25, 80);
  pty.WaitUntil([&] { return ShowsWholeTitle(pty); }, kReactTimeout);
  EXPECT_THAT(TitleDifferences(pty, CheckColours::kYes), IsEmpty()) << pty.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallTerminalTest,
                         ::testing::Values(SizeCase{"OneRowShort", 24, 80},
                                           SizeCase{"OneColumnShort", 25, 79},
                                           SizeCase{"Tiny", 10, 40}),
                         [](const auto& info) { return info.param.name; });

// An 80x24 terminal is asked to grow to 25 rows before anything is drawn;
// one that does so shows the title at once, one that does not says how.
TEST(EightyByTwentyFourTest, ATerminalThatTakesTheRequestStartsWhole) {
  ProgramRun run({}, 24, 80);
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return pty.Output().find("\x1b[8;25;80t") != std::string::npos; },
                            kStartTimeout));
  pty.Resize(25, 80);
  pty.WaitUntil([&] { return ShowsWholeTitle(pty); }, kStartTimeout);
  EXPECT_THAT(TitleDifferences(pty, CheckColours::kYes), IsEmpty()) << pty.ScreenText();
  EXPECT_EQ(pty.Output().find("Please enlarge"), std::string::npos) << "the notice was shown";
}

TEST(EightyByTwentyFourTest, ATerminalThatIgnoresItIsToldHowToGrow) {
  ProgramRun run({}, 24, 80);
  PtyScreen& pty = run.pty;
  // The notice's last line is the how-to; the screen is read once it is in.
  ASSERT_TRUE(
      pty.WaitUntil([&] { return pty.ScreenContains("tmux resize-window -y 25"); }, kStartTimeout))
      << pty.ScreenText();
  EXPECT_TRUE(ShowsSizeMessage(pty)) << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("resize -s 25 80")) << pty.ScreenText();
  EXPECT_NE(pty.Output().find("\x1b[8;25;80t"), std::string::npos);
}

TEST(TerminalResizeTest, ShrinkingShowsTheMessageAndGrowingBackRedrawsTheTitle) {
  ProgramRun run;
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return ShowsWholeTitle(pty); }, kStartTimeout))
      << pty.ScreenText();

  pty.Resize(24, 80);
  EXPECT_TRUE(pty.WaitUntil([&] { return ShowsSizeMessage(pty); }, kReactTimeout))
      << pty.ScreenText();

  pty.Resize(25, 80);
  pty.WaitUntil([&] { return ShowsWholeTitle(pty); }, kReactTimeout);
  EXPECT_THAT(TitleDifferences(pty, CheckColours::kYes), IsEmpty()) << pty.ScreenText();
}

// Each full repaint starts by clearing the terminal.
std::size_t RepaintsIn(std::string_view output) {
  std::size_t count = 0;
  for (std::size_t at = output.find("\x1b[2J"); at != std::string_view::npos;
       at = output.find("\x1b[2J", at + 1)) {
    ++count;
  }
  return count;
}

// A window corner dragged: resizes a few milliseconds apart, the terminal
// read meanwhile as a terminal emulator reads it. The burst is repainted
// once (twice at most, should the machine stall in the middle of it), and
// the screen is whole afterwards.
TEST(TerminalResizeTest, ABurstOfResizesIsRepaintedOnce) {
  constexpr int kResizes = 20;
  ProgramRun run({"--show-keys"});
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitForText(kShowKeysHeading, kStartTimeout)) << pty.ScreenText();
  ASSERT_TRUE(pty.WaitForQuiet(Millis{200}, kReactTimeout));

  const std::size_t before = pty.BytesRead();
  for (int i = 1; i <= kResizes; ++i) {
    pty.Resize(i % 2 == 0 ? 25 : 26, 80);  // ends on 25 rows
    pty.ReadFor(Millis{5});
  }
  ASSERT_TRUE(pty.WaitForQuiet(Millis{500}, Millis{5000}));
  const std::size_t repaints = RepaintsIn(std::string_view(pty.Output()).substr(before));
  EXPECT_GE(repaints, 1U) << "the new size was never drawn";
  EXPECT_LE(repaints, 2U) << pty.BytesRead() - before << " bytes for " << kResizes << " resizes";
  EXPECT_EQ(TrimRight(pty.RowText(1)), kShowKeysHeading) << pty.ScreenText();
}

}  // namespace
}  // namespace horodial::e2e
