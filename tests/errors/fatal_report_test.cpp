// Failures that end the run: the fatal report, the generic message, and the
// step numbers they show.

#include "errors/fatal_report.h"

#include <gtest/gtest.h>

#include "errors/error_trap.h"
#include "platform/sim/sim_world.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using testing::ProgramRunner;
using testing::RowText;

using testing::TrimRight;

TEST(FatalReport, FailureBeforeTheTrapEndsWithStepZero) {
  ProgramRunner runner;
  runner.World().display.FailVideoModeWith(failure::kDeviceFault);
  ASSERT_TRUE(runner.RunUntilText("Hit any key to return to system"));
  const ScreenFrame& frame = runner.Screen();
  EXPECT_EQ(TrimRight(RowText(frame, 1)), "");
  // 27 characters reach just into the word "module"; the source position further along the row is
  // left out of the check.
  EXPECT_EQ(RowText(frame, 2).substr(0, 27), "Device fault in line 0 of m");
  EXPECT_EQ(TrimRight(RowText(frame, 3)), "Hit any key to return to system");
  runner.Press("x", std::chrono::seconds(2));  // after the report's pause
  EXPECT_EQ(runner.RunToEnd(), 1);
  // The cursor is left at the start of the row below the prompt, ready for the system.
  EXPECT_EQ(runner.Screen().cursorRow, 4);
  EXPECT_EQ(runner.Screen().cursorColumn, 1);
}

class FailureHandlingTest : public ::testing::Test {
 protected:
  FailureHandlingTest() : platform(world.platform()), run(platform) {
    // Background 9 does not fit a cell's three bits and shows as 1, as the colour check further
    // down expects.
    run.console.screen.SetColour(14, 9);
    // The messages start from row 10. Without the trap the report stands on row 11; with it the
    // generic line takes row 10, row 11 stays blank and the report begins on row 12.
    run.console.screen.MoveTo(10, 1);
  }

  // Runs the unit and returns the exit status the failure ended with.
  template <typename Unit>
  int EndStatus(Unit&& unit) {
    world.keyboard.Press("x", world.time.Now() + std::chrono::seconds(5));
    try {
      RunFailable(run, unit);
    } catch (const ProgramEnd& end) {
      return end.exitStatus;
    }
    // Reached when the unit returned normally. The -1 matches no status expected in these tests.
    ADD_FAILURE() << "the failure did not end the run";
    return -1;
  }

  sim::SimWorld world;
  Platform platform;
  testing::LinePieces run;
};

TEST_F(FailureHandlingTest, UnclaimedFailureShowsTheGenericLineThenTheReport) {
  run.trap.installed = true;
  run.console.step = 4000;
  // The report carries the source line of the raising call, so that call must stay directly below
  // this one. A line put between them would make the expected number wrong.
  const int raisedAt = __LINE__ + 1;
  EXPECT_EQ(EndStatus([] { RaiseFailure(failure::kNoCaseMatched); }), 1);
  const ScreenFrame& frame = run.console.screen.Frame();
  EXPECT_EQ(RowText(frame, 10, 1, 32), "Error  39  occured, line  4000  ");
  EXPECT_EQ(TrimRight(RowText(frame, 11)), "");
  // The report's line is longer than a row and wraps onto the next.
  EXPECT_EQ(RowText(frame, 12) + TrimRight(RowText(frame, 13)),
            "No case matched the selection in line 4000 of module HORODIAL at "
            "fatal_report_test.cpp:" +
                std::to_string(raisedAt));
  EXPECT_EQ(TrimRight(RowText(frame, 14)), "Hit any key to return to system");
  EXPECT_FALSE(run.trap.installed);
  // In the colours that were current.
  EXPECT_EQ(frame.At(10, 1), (Cell{'E', 14, 1}));
}

// Written over a screen full of art, the message starts its row and the
// rows it runs onto are blank first; what the program knows of the cause is
// on the screen before the prompt.
TEST_F(FailureHandlingTest, ReportReadsWholeOverTheScreenAndSaysWhy) {
  run.trap.installed = true;
  run.console.step = 150;
  // Fills rows 1 to 24, so that a row the report fails to blank shows up as leftover shading.
  for (int row = 1; row <= 24; ++row) {
    run.console.screen.MoveTo(row, 1);
    run.console.screen.Print(std::string(80, '\xB1'));
  }
  // The cursor stands in the middle of row 10, yet the message must begin at column 1 with the
  // shading on both sides of it gone.
  run.console.screen.MoveTo(10, 41);
  run.console.endMessage = "/dev/ttyS0: permission denied; add yourself to the dialout group";
  EXPECT_EQ(EndStatus([] { RaiseFailure(failure::kNoCaseMatched); }), 1);
  const ScreenFrame& frame = run.console.screen.Frame();
  EXPECT_EQ(RowText(frame, 9), std::string(80, '\xB1'));  // above the cursor's row: kept
  EXPECT_EQ(TrimRight(RowText(frame, 10)), "Error  39  occured, line  150");
  EXPECT_EQ(TrimRight(RowText(frame, 11)), "");
  // The wrapped report takes rows 12 and 13, so the cause follows on 14 and the prompt on 15.
  EXPECT_EQ(TrimRight(RowText(frame, 14)), run.console.endMessage);
  EXPECT_EQ(TrimRight(RowText(frame, 15)), "Hit any key to return to system");
  for (int row = 16; row <= 24; ++row) EXPECT_EQ(TrimRight(RowText(frame, row)), "") << row;
}

TEST_F(FailureHandlingTest, NumberWithoutItsOwnTextIsUnprintable) {
  run.console.step = 150;
  EXPECT_EQ(EndStatus([] { RaiseFailure(failure::kModemSilentAtDial); }), 1);
  // With no trap installed, the report comes without the generic line, on row 11.
  EXPECT_EQ(RowText(run.console.screen.Frame(), 11).substr(0, 30),
            "Unprintable error in line 150 ");
}

TEST_F(FailureHandlingTest, ReportNamesTheSourcePositionOfTheFailure) {
  EXPECT_EQ(EndStatus([] { RaiseFailure(failure::kDeviceTimeout); }), 1);
  const std::string row = RowText(run.console.screen.Frame(), 11);
  // The file name appears without its folders. The search stops at the colon, so this test does
  // not depend on the line number.
  EXPECT_NE(row.find("Device timeout in line 0 of module HORODIAL at fatal_report_test.cpp:"),
            std::string::npos)
      << row;
}

TEST_F(FailureHandlingTest, TypeAheadDoesNotAnswerTheReport) {
  // Typed before the failure. Had the report taken these keys, the clock would still stand well
  // short of 30 seconds at the end.
  world.keyboard.Press("early");
  world.keyboard.Press("x", std::chrono::seconds(30));
  try {
    RunFailable(run, [] { RaiseFailure(failure::kDeviceFault); });
  } catch (const ProgramEnd&) {
  }
  EXPECT_GE(world.time.Now(), std::chrono::seconds(30));
}

struct TextCase {
  FailureNumber number;
  std::string_view text;
};

class FailureTextTest : public FailureHandlingTest,
                        public ::testing::WithParamInterface<TextCase> {};

// The report names each failure by its standard text; numbers without one
// are unprintable.
TEST_P(FailureTextTest, ReportNamesTheFailure) {
  // Copied into a local so that the unit can capture it by value.
  const FailureNumber number = GetParam().number;
  EXPECT_EQ(EndStatus([number] { RaiseFailure(number); }), 1);
  const std::string row = RowText(run.console.screen.Frame(), 11);
  EXPECT_TRUE(row.starts_with(std::string(GetParam().text) + " in line 0 of module")) << row;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, FailureTextTest,
    ::testing::Values(TextCase{5, "Illegal function call"}, TextCase{24, "Device timeout"},
                      TextCase{52, "Bad file name or number"}, TextCase{53, "File not found"},
                      TextCase{57, "Device I/O error"}, TextCase{62, "Input past end of file"},
                      TextCase{68, "Device unavailable"},
                      TextCase{69, "Communication-buffer overflow"}, TextCase{76, "Path not found"},
                      TextCase{0, "Unprintable error"}, TextCase{73, "Unprintable error"}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
      // Test names may hold just letters, digits and underscores and must differ from one another.
      // The texts contain blanks, and two of the cases share one, so the number makes the name: 24
      // becomes Failure24.
      return "Failure" + std::to_string(info.param.number);
    });

}  // namespace
}  // namespace horodial
