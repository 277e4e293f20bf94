// A save that fails: the question, where each answer puts the bytes, and
// the copy made unasked where no key can come.

#include "settings/soft_save.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/sim_world.h"
#include "screen/console.h"
#include "settings/settings_place.h"
#include "support/row_text.h"
#include "support/run_ends.h"

namespace horodial {
namespace {

using std::chrono::seconds;
using testing::RowText;
using testing::TrimRight;

const std::string kFile = "/home/ann/cfg/HD340.DAT";
const std::string kCopy = "/home/ann/.local/state/horodial/HD340.DAT";
const std::string kOld = "OLD";
const std::string kNew = "NEW";
// The question fills rows 10 to 15, counted from here; the row numbers written out in the tests
// below rest on this value.
constexpr int kFirstRow = 10;

class SoftSaveTest : public ::testing::Test {
 protected:
  // The platform is put together by hand so that the headless keyboard, not the scripted one, is
  // what the console polls. Members are initialised in the order of their declaration, so world
  // must stay declared before keys, platform and console, which are built on it.
  SoftSaveTest()
      : keys(world.keyboard),
        platform{world.display, keys,         world.clock,  world.waiter,
                 world.files,   world.serial, world.speaker},
        console(platform) {
    place.file = kFile;
    place.home = "/home/ann";
    place.stateFolder = "/home/ann/.local/state/horodial";
    world.files.Put(kFile, kOld);
    world.display.RecordFrames();
  }

  std::string Save() {
    return SaveSoftly(console, place, SoftSave{"Settings", kFile, kCopy, kFirstRow}, kNew);
  }
  // Key i falls due at i + 1 seconds of virtual time, so {"x", "r"} arrive at 1 s and 2 s. The
  // times count from the start of the world's clock, not from the call.
  void PressEach(const std::vector<std::string>& answers) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
      world.keyboard.Press(answers[i], seconds(static_cast<int>(i) + 1));
    }
  }
  // The first frame that showed the question.
  const ScreenFrame* QuestionFrame() const {
    // The question has been wiped by the time a save returns, so it has to be looked for among the
    // frames recorded since the constructor. Without a match the result is null, which callers
    // must check before reading cells.
    for (const ScreenFrame& frame : world.display.Recorded()) {
      if (RowText(frame, kFirstRow).find("not saved") != std::string::npos) return &frame;
    }
    return nullptr;
  }

  sim::SimWorld world;
  testing::HeadlessKeyboard keys;
  Platform platform;
  Console console;
  SettingsPlace place;
};

// Each answer after a failure: the file and the copy as they end, and what
// the save says it wrote.
TEST_F(SoftSaveTest, TheAnswersDecideWhereTheBytesGo) {
  const struct {
    const char* name;
    // A counted failure is used up by writes to whichever path comes first. With 2, the first
    // write and the one after "R" fail, and the one after "r" succeeds. In the case with a failing
    // copy, the single failure goes to the file, the copy is refused by its own rule, and the
    // retry then finds the file writable.
    int failuresFirst;  // of any write
    bool fileFails;     // every write of the file
    bool copyFails;
    std::vector<std::string> answers;
    std::string written;
    std::string file;
    // Nothing here means that no copy may exist at all, which is not the same as an empty one.
    std::optional<std::string> copy;
  } cases[] = {
      {"retried", 1, false, false, {"x", "r"}, kFile, kNew, std::nullopt},
      {"retried twice", 2, false, false, {"R", "r"}, kFile, kNew, std::nullopt},
      {"copy", 0, true, false, {"s"}, kCopy, kOld, kNew},
      {"copy fails, then retried", 1, false, true, {"S", "r"}, kFile, kNew, std::nullopt},
      {"given up", 0, true, false, {"\x1B"}, "", kOld, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning fresh files drops the failures armed and the copy written by the case before,
    // while the platform goes on using the same object. The clock and the recorded frames are not
    // reset.
    world.files = sim::MemoryFiles{};
    world.files.Put(kFile, kOld);
    if (c.failuresFirst > 0) world.files.FailNextWriteWith(failure::kDiskFull, c.failuresFirst);
    if (c.fileFails) world.files.FailWritesTo(kFile, failure::kDiskFull);
    if (c.copyFails) world.files.FailWritesTo(kCopy, failure::kPermissionDenied);
    PressEach(c.answers);
    EXPECT_EQ(Save(), c.written);
    EXPECT_EQ(world.files.Contents(kFile), c.file);
    EXPECT_EQ(world.files.Contents(kCopy), c.copy);
    // Whatever the answer, the question must clear all six of its rows, 10 to 15.
    for (int row = kFirstRow; row <= kFirstRow + 5; ++row) {
      EXPECT_EQ(TrimRight(RowText(console.screen.Frame(), row)), "") << row;
    }
    EXPECT_FALSE(world.keyboard.KeyReady());  // every answer was taken
  }
}

TEST_F(SoftSaveTest, TheQuestionSaysWhyAndNamesTheCopy) {
  // Only one write fails, so the "r" at 1 s succeeds and the save reports the file itself.
  world.files.FailNextWriteWith(failure::kDiskFull);
  PressEach({"r"});
  EXPECT_EQ(Save(), kFile);
  const ScreenFrame* frame = QuestionFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(TrimRight(RowText(*frame, 10)), "    Settings not saved: Disk full");
  EXPECT_EQ(TrimRight(RowText(*frame, 11)), "    in '~/cfg/HD340.DAT'");
  EXPECT_EQ(TrimRight(RowText(*frame, 13)), "    R to try again");
  EXPECT_EQ(TrimRight(RowText(*frame, 14)),
            "    S to save it in '~/.local/state/horodial/HD340.DAT'");
  EXPECT_EQ(TrimRight(RowText(*frame, 15)), "    Esc to go on without saving");
  // Four blanks stand before the text, so column 5 holds the key letter R, highlighted, and column
  // 6 the blank after it, already back in the normal colour.
  EXPECT_EQ(frame->At(13, 5).fg, console.colours.highlightColour.fg);
  EXPECT_EQ(frame->At(13, 6).fg, console.colours.normalColour.fg);
  // The log names the file by its full path, where the question shortens the home folder to "~".
  EXPECT_EQ(world.display.Events(),
            std::vector<std::string>{"Settings not saved in " + kFile + ": Disk full"});
  // The file's folder is made before each try, so one failure and one retry give two entries. The
  // state folder is missing from the list because no copy was asked for.
  EXPECT_EQ(world.files.FoldersMade(),
            (std::vector<std::string>{"/home/ann/cfg", "/home/ann/cfg"}));
}

// Without a state folder only trying again or giving up is offered.
TEST_F(SoftSaveTest, WithoutAStateFolderNoCopyIsOffered) {
  world.files.FailWritesTo(kFile, failure::kPermissionDenied);
  // With no copy to offer, the "s" at 1 s is no answer and the question stays up until Esc at 2 s.
  PressEach({"s", "\x1B"});
  // The place still has its state folder; it is the empty copy path handed to the save that
  // withdraws the offer.
  EXPECT_EQ(SaveSoftly(console, place, SoftSave{"Settings", kFile, "", kFirstRow}, kNew), "");
  const ScreenFrame* frame = QuestionFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(TrimRight(RowText(*frame, 10)), "    Settings not saved: Permission denied");
  EXPECT_EQ(TrimRight(RowText(*frame, 14)), "");
  EXPECT_NEAR(std::chrono::duration<double>(world.time.Now()).count(), 2, 0.1);  // Esc, not s
}

TEST_F(SoftSaveTest, WithoutATerminalTheCopyIsSavedAndLogged) {
  world.files.FailWritesTo(kFile, failure::kDiskFull);
  // When this key is polled, HeadlessKeyboard throws NoKeyCanCome instead of returning it, and the
  // save then writes the copy without an answer.
  world.keyboard.Press(testing::kNoKeyCanComeKey);
  EXPECT_EQ(Save(), kCopy);
  EXPECT_EQ(world.files.Contents(kCopy), kNew);
  EXPECT_EQ(world.files.Contents(kFile), kOld);
  EXPECT_EQ(world.files.FoldersMade().back(), "/home/ann/.local/state/horodial");
  EXPECT_EQ(world.display.Events(),
            (std::vector<std::string>{"Settings not saved in " + kFile + ": Disk full",
                                      "Settings saved in " + kCopy + " instead"}));
}

// The copy's own failure goes on to the error trap, here to the caller.
TEST_F(SoftSaveTest, WithoutATerminalAFailedCopyIsTheTrapsFailure) {
  world.files.FailWritesTo(kFile, failure::kDiskFull);
  world.files.FailWritesTo(kCopy, failure::kPermissionDenied);
  world.keyboard.Press(testing::kNoKeyCanComeKey);
  try {
    Save();
    ADD_FAILURE() << "the copy's failure was not raised";
  } catch (const Failure& failure) {
    // The two writes fail for different reasons so that the number tells which failure came
    // through: the copy's, not the file's. Before "::" the name failure is looked up as a
    // namespace, so the caught variable does not hide it.
    EXPECT_EQ(failure.number, failure::kPermissionDenied);
  }
  EXPECT_EQ(world.files.Contents(kFile), kOld);
}

}  // namespace
}  // namespace horodial
