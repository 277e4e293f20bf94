// A terminal smaller than 80x25 gets a message about the size instead of a
// clipped screen; once it is large enough the whole title shows again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

}  // namespace
}  // namespace horodial::e2e
