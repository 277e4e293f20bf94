// The title screen as the program draws it on a real 80x25 terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.h"
#include "pty_screen.h"
#include "title_picture.h"

namespace horodial::e2e {
namespace {

using ::testing::IsEmpty;

// Well inside the title's pause of about three seconds.
constexpr Millis kSettled{300};

class TitleScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.WaitForText(kTitleTagLine, kStartTimeout)) << pty_.ScreenText();
    // The frame may arrive in more than one piece; look at it once it is all there.
    pty_.WaitForQuiet(kSettled, kReactTimeout);
  }

  ProgramRun run_;
  PtyScreen& pty_ = run_.pty;
};

TEST_F(TitleScreenTest, EveryCellHasItsGlyphInYellowOnBlue) {
  EXPECT_THAT(TitleDifferences(pty_, CheckColours::kYes), IsEmpty()) << pty_.ScreenText();
}

TEST_F(TitleScreenTest, RunsOnTheAlternateScreen) { EXPECT_TRUE(pty_.AltScreen()); }

TEST_F(TitleScreenTest, CursorShowsAfterTheCreditLine) {
  // The credit line is the last text printed: row 23, columns 16 to 63.
  EXPECT_TRUE(pty_.CursorVisible());
  EXPECT_EQ(pty_.Cursor().row, 23);
  EXPECT_EQ(pty_.Cursor().column, 64);
}

TEST_F(TitleScreenTest, AnUnchangedScreenWritesNothingMore) {
  const std::size_t before = pty_.BytesRead();
  pty_.ReadFor(Millis{1000});
  EXPECT_EQ(pty_.BytesRead(), before);
}

}  // namespace
}  // namespace horodial::e2e
