// Closing the terminal with captured lines: the question, the file and its
// failures.

#include <gtest/gtest.h>

#include "base/failure.h"
#include "terminal/capture.h"
#include "terminal/terminal_fixture.h"

namespace horodial {
namespace {

using std::chrono::seconds;
using testing::RowText;
using testing::TerminalTest;
using testing::TrimRight;

const std::string kFileName(kCaptureFileName);

class CaptureSaveTest : public TerminalTest {
 protected:
  CaptureSaveTest() : TerminalTest({1989, 7, 4, 14, 5, 9, 0}) {
    program.state.captureOn = kTrue;
    program.capturePartial = "HALF ";
  }

  double Now() const { return std::chrono::duration<double>(world.time.Now()).count(); }
};

// The lines captured in the terminal, the question after Esc, "y", then the
// file as captured: bell, cursor moves and all, the partial line left out.
TEST_F(CaptureSaveTest, YesWritesTheFileByteForByte) {
  Arrive("LINE\rBELL\a AND \x1C\x1D\r\nTAIL", seconds(1));
  Press("x", seconds(3));  // answers neither way
  Press("\x1B", seconds(3) + std::chrono::milliseconds(1));
  Press("y", seconds(4));
  EXPECT_EQ(RunUntilEscAt(seconds(2)), EntryPoint::RestartFromSettings);
  EXPECT_EQ(world.files.Contents(kFileName),
            "Recorded - 14:05:13 07-04-1989\r\nHALF LINE\r\nBELL\a AND \x1C\x1D\r\n");
  EXPECT_EQ(program.state.captureLines, 2);  // kept after a save
  EXPECT_EQ(program.capturePartial, "TAIL");
  EXPECT_FALSE(line().IsOpen());

  const ScreenFrame& last = world.display.LastFrame();
  EXPECT_EQ(RowText(last, 10, 20, 56), " Save Capture Buffer to Disk ? (Y/N) ");
  EXPECT_EQ(last.At(10, 20).fg, program.colours.inverseColour.fg);
  EXPECT_EQ(last.At(10, 20).bg, program.colours.inverseColour.bg & 7);
  EXPECT_EQ(RowText(last, 12, 20, 58), " Captured data saved in 'usnocap1.txt' ");
  EXPECT_EQ(last.At(12, 20).fg, program.colours.normalColour.fg);
  EXPECT_EQ(TrimRight(RowText(last, 1)), "");  // cleared by the close
  EXPECT_NEAR(Now(), 4 + 5, 0.6);
}

TEST_F(CaptureSaveTest, NoForgetsTheBufferAndTouchesNoFile) {
  world.files.Put(kFileName, "EARLIER");
  Arrive("LINE\r", seconds(1));
  Press("N", seconds(3));
  EXPECT_EQ(RunUntilEscAt(seconds(2)), EntryPoint::RestartFromSettings);
  EXPECT_EQ(world.files.Contents(kFileName), "EARLIER");
  EXPECT_EQ(program.state.captureLines, 0);
  const ScreenFrame& last = world.display.LastFrame();
  EXPECT_EQ(TrimRight(RowText(last, 12, 20, 80)), "Buffer data not saved");
  EXPECT_NEAR(Now(), 3 + 5, 0.6);
}

// Beside a settings file in another folder, named as written; a path too
// long for column 20 starts further left and still ends at the row's end.
TEST_F(CaptureSaveTest, TheFileGoesBesideTheSettingsFileAndIsNamedSo) {
  const struct {
    std::string settings;
    std::string written;
    std::string notice;
    int column;
  } cases[] = {
      {"/home/ann/.config/horodial/HD340.DAT", "/home/ann/.config/horodial/usnocap1.txt",
       " Captured data saved in '~/.config/horodial/usnocap1.txt' ", 20},
      {"/var/lib/horodial/station/settings/HD340.DAT",
       "/var/lib/horodial/station/settings/usnocap1.txt",
       " Captured data saved in '/var/lib/horodial/station/settings/usnocap1.txt' ", 6},
  };
  for (const auto& c : cases) {
    program.settingsPlace.file = c.settings;
    program.settingsPlace.home = "/home/ann";
    program.state.captureLines = 1;
    program.captureBuffer[0] = "L\r\n";
    Press("Y", seconds(1));
    SaveCaptureBuffer(program);
    EXPECT_TRUE(world.files.Contents(c.written).has_value()) << c.written;
    const int width = static_cast<int>(c.notice.size());
    EXPECT_EQ(RowText(world.display.LastFrame(), 12, c.column, c.column + width - 1), c.notice);
  }
}

TEST_F(CaptureSaveTest, FullBufferIsSavedWhole) {
  program.state.captureLines = 1000;
  for (std::string& entry : program.captureBuffer) entry = "L\r\n";
  Press("Y", seconds(1));
  SaveCaptureBuffer(program);
  const std::optional<std::string> file = world.files.Contents(kFileName);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(std::count(file->begin(), file->end(), '\n'), 1001);
  EXPECT_TRUE(file->ends_with("\r\nL\r\n"));
}

// A write that fails replaces nothing, and the failure ends the run through
// the trap's generic message at step 4000.
TEST_F(CaptureSaveTest, FailedSaveLeavesTheEarlierFile) {
  world.files.Put(kFileName, "EARLIER COPY\r\n");
  world.files.FailNextWriteWith(failure::kDiskFull);
  program.state.captureLines = 1;
  program.captureBuffer[0] = "NEW\r\n";
  Press("y", seconds(1));
  Press("k", seconds(10));  // for the fatal report
  EXPECT_THROW(SaveCaptureBuffer(program), ProgramEnd);
  EXPECT_EQ(world.files.Contents(kFileName), "EARLIER COPY\r\n");
  // At the cursor, after the question.
  EXPECT_NE(testing::ScreenText(program.screen.Frame()).find("Error  61  occured, line  4000 "),
            std::string::npos);
}

}  // namespace
}  // namespace horodial
