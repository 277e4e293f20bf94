// Closing the terminal with captured lines: the question, the file and its
// failures.

#include <gtest/gtest.h>

#include "base/failure.h"
#include "support/run_ends.h"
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
  // The clock starts at 14:05:09 on 4 July 1989, from which the time in the file's heading
  // follows. Capture is already on with half a line pending, so the first text to arrive completes
  // that line.
  CaptureSaveTest() : TerminalTest({1989, 7, 4, 14, 5, 9, 0}) {
    terminal.captureOn = kTrue;
    terminal.capturePartial = "HALF ";
  }

  double Now() const { return std::chrono::duration<double>(world.time.Now()).count(); }
};

// The lines captured in the terminal, the question after Esc, "y", then the
// file as captured: bell, cursor moves and all, the partial line left out.
TEST_F(CaptureSaveTest, YesWritesTheFileByteForByte) {
  // The first CR ends the pending line, giving "HALF LINE"; the CR and LF after the second line
  // count as one line end. "TAIL" has no line end, so it stays the partial line and two lines are
  // counted.
  Arrive("LINE\rBELL\a AND \x1C\x1D\r\nTAIL", seconds(1));
  Press("x", seconds(3));  // answers neither way
  // Esc does not answer the question either: the "y" a second later still saves.
  Press("\x1B", seconds(3) + std::chrono::milliseconds(1));
  Press("y", seconds(4));
  EXPECT_EQ(RunUntilEscAt(seconds(2)), EntryPoint::RestartFromSettings);
  // The heading carries the time of the answer: "y" comes at 4 s, and 14:05:09 plus 4 s is
  // 14:05:13.
  EXPECT_EQ(world.files.Contents(kFileName),
            "Recorded - 14:05:13 07-04-1989\r\nHALF LINE\r\nBELL\a AND \x1C\x1D\r\n");
  EXPECT_EQ(terminal.captureLines, 2);  // kept after a save
  EXPECT_EQ(terminal.capturePartial, "TAIL");
  EXPECT_FALSE(line().IsOpen());

  const ScreenFrame& last = world.display.LastFrame();
  EXPECT_EQ(RowText(last, 10, 20, 56), " Save Capture Buffer to Disk ? (Y/N) ");
  EXPECT_EQ(last.At(10, 20).fg, run.console.colours.inverseColour.fg);
  // A text-mode cell has three bits for its background, so only the low three bits of the scheme's
  // colour can be expected back.
  EXPECT_EQ(last.At(10, 20).bg, run.console.colours.inverseColour.bg & 7);
  EXPECT_EQ(RowText(last, 12, 20, 58), " Captured data saved in 'usnocap1.txt' ");
  EXPECT_EQ(last.At(12, 20).fg, run.console.colours.normalColour.fg);
  EXPECT_EQ(TrimRight(RowText(last, 1)), "");  // cleared by the close
  // The answer came at 4 s and the notice stays up for about 5 s before the run goes on.
  EXPECT_NEAR(Now(), 4 + 5, 0.6);
}

TEST_F(CaptureSaveTest, NoForgetsTheBufferAndTouchesNoFile) {
  world.files.Put(kFileName, "EARLIER");
  Arrive("LINE\r", seconds(1));
  Press("N", seconds(3));
  EXPECT_EQ(RunUntilEscAt(seconds(2)), EntryPoint::RestartFromSettings);
  EXPECT_EQ(world.files.Contents(kFileName), "EARLIER");
  EXPECT_EQ(terminal.captureLines, 0);
  const ScreenFrame& last = world.display.LastFrame();
  EXPECT_EQ(TrimRight(RowText(last, 12, 20, 80)), "Buffer data not saved");
  EXPECT_NEAR(Now(), 3 + 5, 0.6);
}

// Beside a settings file in another folder, named as written; a path too
// long for column 20 starts further left and still ends at the row's end.
TEST_F(CaptureSaveTest, TheFileGoesBesideTheSettingsFileAndIsNamedSo) {
  // The second notice is 74 characters wide and would run from column 20 to 93, so it starts at
  // column 6 and ends at 79. The first has 58 and fits from column 20 to 77.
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
    run.settings.place.file = c.settings;
    run.settings.place.home = "/home/ann";
    // The buffer is filled by hand and the save called directly, so these cases need no serial
    // input and no terminal loop.
    terminal.captureLines = 1;
    terminal.captureBuffer[0] = "L\r\n";
    Press("Y", seconds(1));
    SaveCaptureBuffer(TheTerminal());
    EXPECT_TRUE(world.files.Contents(c.written).has_value()) << c.written;
    const int width = static_cast<int>(c.notice.size());
    EXPECT_EQ(RowText(world.display.LastFrame(), 12, c.column, c.column + width - 1), c.notice);
  }
}

TEST_F(CaptureSaveTest, FullBufferIsSavedWhole) {
  terminal.captureLines = 1000;
  for (std::string& entry : terminal.captureBuffer) entry = "L\r\n";
  Press("Y", seconds(1));
  SaveCaptureBuffer(TheTerminal());
  const std::optional<std::string> file = world.files.Contents(kFileName);
  ASSERT_TRUE(file.has_value());
  // One line end belongs to the heading and 1000 to the captured lines.
  EXPECT_EQ(std::count(file->begin(), file->end(), '\n'), 1001);
  EXPECT_TRUE(file->ends_with("\r\nL\r\n"));
}

// A write that fails replaces nothing and asks below the question; each
// answer says where the buffer went, or that it was not saved.
TEST_F(CaptureSaveTest, FailedSaveAsksAndKeepsTheBuffer) {
  const std::string copy = "/state/horodial/usnocap1.txt";
  run.settings.place.stateFolder = "/state/horodial";
  // The buffer keeps its line after a successful retry or copy, while Esc empties it just as "N"
  // does at the first question.
  const struct {
    std::string answer;
    std::string notice;
    std::optional<std::string> file;
    std::optional<std::string> copy;
    std::int16_t linesAfter;
  } cases[] = {
      {"r", " Captured data saved in 'usnocap1.txt' ", "NEW", std::nullopt, 1},
      {"s", " Captured data saved in '/state/horodial/usnocap1.txt' ", "EARLIER", "NEW", 1},
      {"\x1B", "Buffer data not saved", "EARLIER", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    world.files = sim::MemoryFiles{};
    world.files.Put(kFileName, "EARLIER");
    // Only the first write fails, so the retry after "r" and the copy after "s" both go through.
    world.files.FailNextWriteWith(failure::kDiskFull);
    terminal.captureLines = 1;
    terminal.captureBuffer[0] = "NEW\r\n";
    Press("y", seconds(1));
    Press(c.answer, seconds(2));
    SaveCaptureBuffer(TheTerminal());
    // The heading holds a time that moves on from case to case, so it is cut off and the three
    // characters after it are compared: "NEW" for a saved buffer. A file without the heading, such
    // as "EARLIER", comes back whole, and a missing one stays missing.
    const auto body = [](const std::optional<std::string>& file) -> std::optional<std::string> {
      if (!file || !file->starts_with("Recorded - ")) return file;
      return file->substr(file->find("\r\n") + 2, 3);
    };
    EXPECT_EQ(body(world.files.Contents(kFileName)), c.file);
    EXPECT_EQ(body(world.files.Contents(copy)), c.copy);
    EXPECT_EQ(terminal.captureLines, c.linesAfter);
    // The failure's question is gone from the last frame by now, so the recorded ones are
    // searched.
    EXPECT_TRUE(AnyFrameShows("Captured data not saved: Disk full"));
    const ScreenFrame& last = world.display.LastFrame();
    EXPECT_EQ(TrimRight(RowText(last, 12, 20, 80)), TrimRight(c.notice));
    for (int row = 13; row <= 17; ++row) EXPECT_EQ(TrimRight(RowText(last, row)), "") << row;
  }
}

// A hang-up in the terminal or at its questions saves the lines captured
// in the state folder and says so for standard error; nothing captured, or
// a buffer saved already, saves nothing more.
TEST(CaptureOnEnd, AHangUpSavesTheCaptureInTheStateFolder) {
  const std::string copy = "/state/horodial/usnocap1.txt";
  const std::string saidSaved = "ended by signal 1; captured data saved in '" + copy + "'";
  // Terminal cases capture their line through the running terminal; Question cases fill the buffer
  // by hand and start at the save.
  enum class Where { Terminal, Question };
  const struct {
    const char* name;
    Where where;
    std::string arriving;
    std::vector<std::string> keys;
    bool fileFails;
    bool copied;
  } cases[] = {
      {"in the terminal", Where::Terminal, "LINE\r", {}, false, true},
      {"nothing captured", Where::Terminal, "HALF", {}, false, false},
      {"at the question", Where::Question, "", {}, false, true},
      {"at the failure's question", Where::Question, "", {"y"}, true, true},
      {"after the save", Where::Question, "", {"y"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a world of its own, because virtual time must start again below the 3 s at
    // which the hang-up falls.
    sim::SimWorld world;
    // Text arrives at 1 s and keys at 2 s, both ahead of the hang-up at 3 s. With no key, the
    // first question is still open then; with "y" and a failing file, the second one is; with "y"
    // and a good file, the notice is still up and the buffer already saved. From 3 s on further
    // waits throw as well, so the copy has to be written without waiting for an answer.
    testing::HangUpAt hangUp(world.waiter, world.time, seconds(3));
    Platform platform{world.display, world.keyboard, world.clock,  hangUp,
                      world.files,   world.serial,   world.speaker};
    testing::LinePieces run(platform);
    TerminalState terminal;
    testing::SetUpForCall(run, world.scriptedSerial);
    run.settings.place.stateFolder = "/state/horodial";
    terminal.captureOn = kTrue;
    if (c.fileFails) world.files.FailWritesTo(kFileName, failure::kDiskFull);
    world.scriptedSerial.Arrive(c.arriving, seconds(1));
    for (const std::string& key : c.keys) world.keyboard.Press(key, seconds(2));
    if (c.where == Where::Question) {
      terminal.captureLines = 1;
      terminal.captureBuffer[0] = "LINE\r\n";
      EXPECT_THROW(SaveCaptureBuffer(run.With(terminal)), EndRequested);
    } else {
      EXPECT_THROW(ManualTerminal(run.With(terminal)), EndRequested);
    }
    const std::optional<std::string> saved = world.files.Contents(copy);
    EXPECT_EQ(saved.has_value(), c.copied);
    // With no copy made the message stays empty, so nothing is claimed to be saved.
    EXPECT_EQ(run.console.endMessage, c.copied ? saidSaved : "");
    if (saved) {
      EXPECT_TRUE(saved->starts_with("Recorded - ")) << *saved;
      // The terminal case must end in the same bytes as the buffer filled by hand: the CR that
      // arrived is stored as CR LF.
      EXPECT_TRUE(saved->ends_with("\r\nLINE\r\n")) << *saved;
    }
  }
}

}  // namespace
}  // namespace horodial
