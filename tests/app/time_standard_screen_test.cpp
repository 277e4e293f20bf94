/*
 * Runs the time standard screen on the simulated machine and checks what it draws, which keys it
 * takes and what it saves. Keys are queued at times on the simulated clock before
 * SelectTimeStandard is called, as the call itself waits for them. The results are then read from
 * the recorded frames, the settings record in memory and the settings file in the simulated file
 * system. The last test carries a choice on through the restart to the main menu.
 */
#include "app/time_standard_screen.h"

#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "app/main_sequence.h"
#include "app/program.h"
#include "platform/sim/sim_world.h"
#include "settings/settings_file_format.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using testing::RowText;

using testing::TrimRight;

class TimeStandardScreenTest : public ::testing::Test {
 protected:
  TimeStandardScreenTest() : platform(world.platform()), program(platform) {
    program.settings.record = DefaultSettings();
    program.console.colours = ColourDisplayScheme();
    // Set by hand because StartUp, which installs the trap in a full run, is not called here.
    program.trap.installed = true;
  }

  // Presses the keys a tenth of a second apart and runs the screen.
  EntryPoint Run(const std::vector<std::string>& keys) {
    // Counted from the present simulated time, so a test can call this repeatedly: three keys come
    // 100, 200 and 300 ms after each call begins.
    auto at = world.time.Now();
    for (const std::string& key : keys)
      world.keyboard.Press(key, at += std::chrono::milliseconds(100));
    return SelectTimeStandard(program);
  }

  // Decodes the file itself, so a choice kept only in memory does not pass. With no file it gives
  // -99, which no case expects, so the comparison fails.
  std::int16_t SavedStandard() {
    const auto file = world.files.Contents(kSettingsFileName);
    if (!file) return -99;
    StringByteSource source(*file);
    SettingsItemReader reader(source);
    SettingsRecord read;
    ReadSettingsItems(reader, read);
    return read.timeStandard;
  }

  // The order matters: members are built as declared, the platform from the world and the program
  // from the platform.
  sim::SimWorld world;
  Platform platform;
  Program program;
};

TEST_F(TimeStandardScreenTest, ShowsTheChoicesAndTheCurrentStandard) {
  program.settings.record.zoneName = "Eastern Daylight";
  world.display.RecordFrames();
  Run({"\r"});
  // The first recorded frame must already be the complete screen. Return only ends the call and
  // keeps the standard, here the default 2.
  const ScreenFrame& f = world.display.Recorded().front();
  EXPECT_EQ(TrimRight(RowText(f, 3)), "     Current:  2) Eastern Daylight");
  EXPECT_EQ(TrimRight(RowText(f, 6)), "\xB3      Press Number of Time-Standard you Desire    \xB3");
  EXPECT_EQ(RowText(f, 7, 1, 52), "\xB3" + std::string(49, '_') + " \xB3");
  EXPECT_EQ(RowText(f, 9, 8, 37), "STANDARD              DAYLIGHT");
  EXPECT_EQ(RowText(f, 11, 5, 37), "1) Eastern             2) Eastern");
  EXPECT_EQ(RowText(f, 15, 5, 38), "5) Mountain            6) Mountain");
  EXPECT_EQ(RowText(f, 19, 5, 33), "   0) - Zulu - Universal Time");
  EXPECT_EQ(TrimRight(RowText(f, 21)), "\xD4" + std::string(50, '\xCD') + "\xBE");
}

TEST_F(TimeStandardScreenTest, FirstRunShowsTheNumberWithoutAName) {
  world.display.RecordFrames();
  Run({"\r"});
  // The default record has no zone name, so nothing but blanks follows the number, and TrimRight
  // removes them.
  EXPECT_EQ(TrimRight(RowText(world.display.Recorded().front(), 3)), "     Current:  2)");
}

TEST_F(TimeStandardScreenTest, ADigitSavesAtOnceAndReturnKeepsTheNumber) {
  struct Case {
    std::vector<std::string> keys;
    std::int16_t saved;
  };
  // The "\0;" key is built with its length, as a plain literal would end at the zero byte.
  const Case cases[] = {
      {{"5"}, 5},
      {{"\r"}, 2},
      {{"9", "x", std::string("\0;", 2), "0"}, 0},  // ignored keys, then 0
      {{"8"}, 8},
  };
  for (const Case& c : cases) {
    // Each round leaves its choice in the record. Without the reset, the Return case would keep
    // the 5 saved before it.
    program.settings.record.timeStandard = 2;
    EXPECT_EQ(Run(c.keys), EntryPoint::RestartFromSettings);
    EXPECT_EQ(SavedStandard(), c.saved);
    EXPECT_EQ(program.settings.record.timeStandard, c.saved);
  }
}

TEST_F(TimeStandardScreenTest, FiveShowsAsMountainStandardOnTheMenuAfterTheRestart) {
  // The screen only returns the entry point to go to, so the test makes the jump by calling
  // RestartFromSettings itself.
  ASSERT_EQ(Run({"5"}), EntryPoint::RestartFromSettings);
  EXPECT_EQ(RestartFromSettings(program), EntryPoint::ReopenLink);
  program.console.screen.SetWindowWhole();
  // Gives the menu a key to return on; its text is still on the screen when the row is read.
  world.keyboard.Press("A", world.time.Now() + std::chrono::milliseconds(100));
  MainMenu(program);
  EXPECT_EQ(TrimRight(RowText(program.console.screen.Frame(), 11, 48, 74)),
            "Mountain Standard Time");
}

}  // namespace
}  // namespace horodial
