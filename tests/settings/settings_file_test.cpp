// The settings file through the whole program: its presence test, loading,
// the missing-file screen and saving.

#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "base/ascii_text.h"
#include "settings/settings_file_format.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

bool RowStartsWith(const ScreenFrame& frame, std::string_view text) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (testing::RowText(frame, row).starts_with(text)) return true;
  }
  return false;
}

using testing::ProgramRunner;
using testing::RowText;

const std::string kDefaultFile = EncodeSettingsFile(DefaultSettings());

using testing::TrimRight;

TEST(MissingSettingsScreen, ShowsItsFrameAndTextsInTheirColours) {
  ProgramRunner runner;
  ASSERT_TRUE(runner.RunUntilText("to exit HORODIAL"));
  const ScreenFrame& frame = runner.Screen();
  EXPECT_EQ(TrimRight(RowText(frame, 5)), "\xD5" + std::string(50, '\xCD') + "\xB8");
  EXPECT_EQ(TrimRight(RowText(frame, 15)), "\xD4" + std::string(50, '\xCD') + "\xBE");
  EXPECT_EQ(RowText(frame, 6, 1, 52), "\xB3   A script (ASCII) file named 'HD340.DAT' must   \xB3");
  EXPECT_EQ(RowText(frame, 7, 5, 15), "exist here:");
  EXPECT_EQ(RowText(frame, 8, 7, 15), "HD340.DAT");
  EXPECT_EQ(RowText(frame, 12, 5, 35), "Return to create HD340.DAT file");
  EXPECT_EQ(RowText(frame, 13, 5, 24), "Esc to exit HORODIAL");
  EXPECT_EQ(frame.At(12, 5), (Cell{'R', 14, 4}));   // highlight
  EXPECT_EQ(frame.At(12, 11), (Cell{' ', 14, 1}));  // normal
  EXPECT_EQ(frame.At(13, 7), (Cell{'c', 14, 4}));
  EXPECT_EQ(frame.At(13, 8), (Cell{' ', 14, 1}));
  EXPECT_EQ(frame.cursorRow, 13);
  EXPECT_EQ(frame.cursorColumn, 25);
  for (int row : {1, 4, 16, 25}) EXPECT_EQ(TrimRight(RowText(frame, row)), "") << row;
}

// Every place looked at is named in its order, the home folder as ~, and
// the file to be made is the one the editor will write.
TEST(MissingSettingsScreen, NamesThePlacesLookedAtAndTheFileToBeMade) {
  ProgramRunner runner;
  SettingsPlace& place = runner.TheProgram().settings.place;
  place.home = "/home/ann";
  place.lookedAt = {"HD340.DAT", "/home/ann/.config/horodial/HD340.DAT",
                    "/srv/a/very/long/folder/name/that/does/not/fit/in/the/frame/horodial/"
                    "HD340.DAT"};
  place.file = "/home/ann/.config/horodial/HD340.DAT";
  ASSERT_TRUE(runner.RunUntilText("to exit HORODIAL"));
  const ScreenFrame& frame = runner.Screen();
  EXPECT_EQ(TrimRight(RowText(frame, 7, 5, 51)), "exist in one of these places (in this order):");
  EXPECT_EQ(TrimRight(RowText(frame, 8, 7, 51)), "HD340.DAT");
  EXPECT_EQ(TrimRight(RowText(frame, 9, 7, 51)), "~/.config/horodial/HD340.DAT");
  const std::string cut = RowText(frame, 10, 7, 51);
  EXPECT_EQ(frame.At(10, 52).ch, 0xB3);  // the frame stays whole
  EXPECT_TRUE(cut.starts_with("/srv/a/very/")) << cut;
  EXPECT_NE(cut.find("..."), std::string::npos) << cut;
  EXPECT_TRUE(cut.ends_with("/horodial/HD340.DAT")) << cut;
  EXPECT_EQ(TrimRight(RowText(frame, 12, 5, 51)), "Return to create ~/.config/horodial/HD340.DAT");
}

TEST(MissingSettingsScreen, EscEndsWithoutCreatingTheFile) {
  ProgramRunner runner;
  ASSERT_TRUE(runner.RunUntilText("to exit HORODIAL"));
  runner.Press("x");
  runner.Press(ExtendedKey(59));  // F1
  EXPECT_FALSE(runner.RunUntil([](const ScreenFrame& f) { return f.At(13, 5).ch != 'E'; }));
  runner.Press("\x1B");
  EXPECT_EQ(runner.RunToEnd(), 0);
  EXPECT_EQ(runner.World().files.Contents(kSettingsFileName), std::nullopt);
  EXPECT_EQ(runner.Screen().At(13, 5), (Cell{' ', 7, 0}));
}

TEST(LoadSettings, AGoodFileIsLoadedWithItsZoneName) {
  ProgramRunner runner;
  runner.World().files.Put(
      kSettingsFileName,
      "\"COM2:\"\r\n\"ME/X/Y\"\r\n\"ID?\"\r\n\"ATZ0\"\r\n\"ATE1\"\r\n\"ATDP9\"\r\n"
      "\"C\"\r\n\"N\"\r\n5\r\n-1\r\n");
  ASSERT_TRUE(runner.RunUntilText("3.41"));
  const SettingsRecord& s = runner.TheProgram().settings.record;
  EXPECT_EQ(s.portName, "COM2:");
  EXPECT_EQ(s.identString, "ME/X/Y");
  EXPECT_EQ(s.dialString, "ATDP9");
  EXPECT_EQ(s.timeStandard, 5);
  EXPECT_EQ(s.countdownDelay, -1);
  EXPECT_EQ(s.zoneName, "Mountain Standard");
}

// Each standard's name as the menu's configuration panel shows it once the
// settings are loaded (the spellings are the program's own).
TEST(LoadSettings, EveryStandardIsNamedOnTheMenu) {
  const std::string_view names[] = {"Universal",         "Eastern Standard", "Eastern Daylight",
                                    "Central Standard",  "Central Daylight", "Mountain Standard",
                                    "Mountian Daylight", "Pacific Standard", "Pacific Daylight"};
  for (std::int16_t standard = 0; standard <= 8; ++standard) {
    ProgramRunner runner;
    SettingsRecord settings = DefaultSettings();
    settings.timeStandard = standard;
    runner.PutSettingsFile(settings);
    ASSERT_TRUE(runner.RunUntilText("Esc to exit program")) << standard;
    EXPECT_EQ(TrimRight(RowText(runner.Screen(), 11, 48, 74)),
              std::string(names[standard]) + " Time")
        << standard;
  }
}

// An editor's byte-order mark in front of the first quote is no part of
// the port's name; a start that only looks like one is kept.
TEST(LoadSettings, AByteOrderMarkAtTheStartIsPassedOver) {
  const struct {
    std::string start;
    std::string port;
  } cases[] = {{"\xEF\xBB\xBF\"COM2:\"", "COM2:"}, {"\xEF\xBB\"COM2:\"", "\xEF\xBB\"COM2:\""}};
  for (const auto& c : cases) {
    ProgramRunner runner;
    std::string file = kDefaultFile;
    file.replace(0, std::string("\"COM1:\"").size(), c.start);
    runner.World().files.Put(kSettingsFileName, file);
    ASSERT_TRUE(runner.RunUntilText("3.41"));
    EXPECT_EQ(runner.TheProgram().settings.record.portName, c.port);
    EXPECT_EQ(runner.TheProgram().settings.record.countdownDelay, 0);
  }
}

TEST(LoadSettings, FileCutAfterLineEightIsKeptAsTheBackupAndItsValuesKept) {
  ProgramRunner runner;
  const std::string cut =
      "\"COM2:\"\r\n\"A/B/C\"\r\n\"P\"\r\n\"W\"\r\n\"S\"\r\n"
      "\"D\"\r\n\"C\"\r\n\"N\"\r\n";
  runner.World().files.Put(kSettingsFileName, cut);
  runner.World().files.Put(kSettingsBackupName, "an older backup");
  ASSERT_TRUE(runner.RunUntilText("to exit HORODIAL"));
  EXPECT_EQ(runner.World().files.Contents(kSettingsFileName), std::nullopt);
  EXPECT_EQ(runner.World().files.Contents(kSettingsBackupName), cut);
  EXPECT_EQ(runner.TheProgram().settings.record.identString, "A/B/C");
  EXPECT_EQ(runner.TheProgram().settings.record.noCarrierReply, "N");
  EXPECT_EQ(runner.TheProgram().settings.record.timeStandard, 2);
}

struct LongFileCase {
  const char* name;
  // Made when the test runs: every test process builds the parameters.
  std::string (*contents)();
  bool loads;  // else it reads as too short and is kept as the backup
};

class LongFileTest : public ::testing::TestWithParam<LongFileCase> {};

// Only the first 64 KiB of the file are read: good items before a long
// tail still load; a file that is one endless line reads as too short.
TEST_P(LongFileTest, IsReadWithinItsBound) {
  ProgramRunner runner;
  const std::string contents = GetParam().contents();
  runner.World().files.Put(kSettingsFileName, contents);
  if (GetParam().loads) {
    ASSERT_TRUE(runner.RunUntilText("Esc to exit program"));
    EXPECT_EQ(runner.TheProgram().settings.record.dialString, "ATDT9");
  } else {
    ASSERT_TRUE(runner.RunUntilText("to exit HORODIAL"));
    EXPECT_EQ(runner.World().files.Contents(kSettingsBackupName), contents);
  }
}

SettingsRecord WithDialString(std::string dial) {
  SettingsRecord settings = DefaultSettings();
  settings.dialString = std::move(dial);
  return settings;
}

INSTANTIATE_TEST_SUITE_P(Files, LongFileTest,
                         ::testing::Values(LongFileCase{"TenItemsThenAMegabyte",
                                                        [] {
                                                          return EncodeSettingsFile(
                                                                     WithDialString("ATDT9")) +
                                                                 std::string(1 << 20, 'x');
                                                        },
                                                        true},
                                           LongFileCase{"OneLineOfFiftyMegabytes",
                                                        [] { return std::string(50 << 20, ' '); },
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A port name the program does not know ends as any absent port does, and
// the user is told which name the file holds.
TEST(LoadSettings, UnknownPortNameIsNamedAtTheEnd) {
  const std::pair<std::string, std::string> cases[] = {
      {"COM3:", "port \"COM3:\","},
      {"\xEF\xBB\xBF"
       "COM1:",
       "port \"\\xEF\\xBB\\xBFCOM1:\","},  // a byte-order mark
      {"\tCOM1:", "port \"\\x09COM1:\","}};
  for (const auto& [port, named] : cases) {
    ProgramRunner runner;
    SettingsRecord settings = DefaultSettings();
    settings.portName = port;
    runner.PutSettingsFile(settings);
    runner.Press("x", std::chrono::minutes(5));
    EXPECT_EQ(runner.RunToEnd(), 1) << named;
    EXPECT_TRUE(testing::ScreenShows(runner.Screen(), "MODEM NOT RESPONDING"));
    EXPECT_NE(runner.TheProgram().console.endMessage.find(named), std::string::npos)
        << runner.TheProgram().console.endMessage;
  }
}

TEST(LoadSettings, TimeStandardOutOfRangeEndsWithTheGenericMessage) {
  for (const char* number : {"9", "-1"}) {
    ProgramRunner runner;
    std::string file = kDefaultFile;
    file.replace(file.rfind("2\r\n0\r\n"), 1, number);
    runner.World().files.Put(kSettingsFileName, file);
    ASSERT_TRUE(runner.RunUntilText("Hit any key")) << number;
    const ScreenFrame& frame = runner.Screen();
    // On the cursor's row, which the title screen left after its credit
    // line, cleared first so the message does not run on from the art.
    EXPECT_TRUE(RowStartsWith(frame, "Error  39  occured, line  4000 ")) << number;
    const std::string text = testing::ScreenText(frame);
    EXPECT_EQ(text.find("simulatorError"), std::string::npos) << number;
    EXPECT_NE(text.find("No case matched the selection in line 4000 "), std::string::npos);
    runner.Press("x", std::chrono::seconds(2));
    EXPECT_EQ(runner.RunToEnd(), 1);
    EXPECT_EQ(runner.World().files.Contents(kSettingsFileName), file);  // left as it was
  }
}

class SaveSettingsTest : public ::testing::Test {
 protected:
  SaveSettingsTest() : platform(world.platform()), run(platform) {
    run.settings.record = DefaultSettings();
    run.console.colours = ColourDisplayScheme();
    run.trap.installed = true;
  }
  sim::SimWorld world;
  Platform platform;
  testing::LinePieces run;
};

TEST_F(SaveSettingsTest, WritesTheTenLinesWithTheChosenStandard) {
  const std::pair<std::string, std::int16_t> keys[] = {{"5", 5}, {" 2", 2}, {"0", 0}, {"8", 8}};
  for (const auto& [key, number] : keys) {
    run.settings.record.identString = "JJ SMITH/A.B.C./ANYTOWN, US";
    EXPECT_EQ(SaveSettings(run, key), EntryPoint::RestartFromSettings);
    EXPECT_EQ(run.settings.record.timeStandard, number);
    SettingsRecord expected = run.settings.record;
    EXPECT_EQ(world.files.Contents(kSettingsFileName), EncodeSettingsFile(expected)) << key;
  }
  EXPECT_EQ(RowText(run.console.screen.Frame(), 12, 25, 55), "Saving Data - One moment Please");
  // What was saved loads back the same, with the zone name to go with it.
  run.settings.record = DefaultSettings();
  LoadSettings(run);
  EXPECT_EQ(run.settings.record.identString, "JJ SMITH/A.B.C./ANYTOWN, US");
  EXPECT_EQ(run.settings.record.timeStandard, 8);
  EXPECT_EQ(run.settings.record.zoneName, "Pacific Daylight");
}

// A write that fails keeps the old file and asks; the copy chosen stands
// for the file for the rest of the run, so the restart loads what was typed.
TEST_F(SaveSettingsTest, FailedWriteKeepsTheOldFileAndTheCopyIsUsed) {
  const std::string copy = "/state/horodial/HD340.DAT";
  run.settings.place.stateFolder = "/state/horodial";
  world.files.Put(kSettingsFileName, kDefaultFile);
  world.files.FailWritesTo(kSettingsFileName, failure::kDiskFull);
  world.keyboard.Press("s", std::chrono::seconds(5));
  run.settings.record.identString = "NEW";
  EXPECT_EQ(SaveSettings(run, "3"), EntryPoint::RestartFromSettings);
  EXPECT_EQ(world.files.Contents(kSettingsFileName), kDefaultFile);
  EXPECT_EQ(world.files.Contents(copy), EncodeSettingsFile(run.settings.record));
  EXPECT_EQ(run.settings.place.file, copy);
  EXPECT_EQ(TrimRight(RowText(run.console.screen.Frame(), 12)),
            std::string(17, ' ') + "Settings saved in '/state/horodial/HD340.DAT'");
  run.settings.record = DefaultSettings();
  LoadSettings(run);
  EXPECT_EQ(run.settings.record.identString, "NEW");
}

}  // namespace
}  // namespace horodial
