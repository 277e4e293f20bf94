// The main sequence on the simulated machine: its re-entry points, the menu
// dispatch and the end of the run.

#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/program.h"
#include "modem/serial_line.h"
#include "platform/sim/sim_world.h"
#include "settings/settings_file_format.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using testing::ProgramRunner;
using testing::RowText;
using testing::ScreenShows;

TEST(EndOfRun, EscLeavesABlankGreyScreenWithTheCursorHome) {
  ProgramRunner runner;
  runner.PutDefaultSettingsFile();
  ASSERT_TRUE(runner.RunUntilText(" to exit program"));
  runner.Press("\x1B");
  EXPECT_EQ(runner.RunToEnd(), 0);
  const ScreenFrame& frame = runner.Screen();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(frame.At(row, column), (Cell{' ', 7, 0})) << row << "," << column;
    }
  }
  EXPECT_EQ(frame.cursorRow, 1);
  EXPECT_EQ(frame.cursorColumn, 1);
  EXPECT_TRUE(frame.cursorVisible);
}

// A call the modem kept up through the hang-up at the end (its escape
// disabled): the last screen and the log say so, and the status differs.
TEST(EndOfRun, ALineThatMayStillBeUpIsSaidAndEndsWithItsStatus) {
  struct Case {
    bool modemKeepsTheCall;
    int status;
    std::string lastRow;
  };
  const Case cases[] = {
      {true, kExitLineMayBeUp, "The line may still be up: the modem did not hang up"},
      {false, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modemKeepsTheCall);
    ProgramRunner runner;
    runner.PutDefaultSettingsFile();
    sim::ScriptedSerialPort& line = runner.World().scriptedSerial;
    line.AnswerTo("AT", "\r\nOK\r\n", std::chrono::milliseconds(100));
    line.WithoutDtr();
    if (c.modemKeepsTheCall) line.KeepCallsOnClose();
    runner.World().serial.PlugIn(line);
    ASSERT_TRUE(runner.RunUntilText(" to exit program"));
    line.CarrierAfterDial(Delay{0});
    line.Write("ATDT1\r");  // a call that came up from the terminal
    runner.Press("\x1B");
    EXPECT_EQ(runner.RunToEnd(), c.status);
    EXPECT_EQ(testing::TrimRight(RowText(runner.Screen(), 25)), c.lastRow);
    const std::vector<std::string>& events = runner.World().display.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string(kLineMayBeUpEvent)),
              c.modemKeepsTheCall ? 1 : 0);
  }
}

class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() : platform(world.platform()), program(platform) {
    program.settings.record = DefaultSettings();
  }
  sim::SimWorld world;
  Platform platform;
  Program program;
};

TEST_F(SequenceTest, MenuKeysStartTheirCalls) {
  struct Case {
    std::string key;
    EntryPoint next;
    Flag timeSetCall;
    Flag captureOn;
    std::string number;
  };
  const Case cases[] = {
      {"A", EntryPoint::DialService, kTrue, kTrue, std::string(kTimeLineNumber)},
      {"G", EntryPoint::DialService, kFalse, kTrue, std::string(kInfoLineNumber)},
      {"R", EntryPoint::ReviseSettings, kFalse, kFalse, ""},
      {"M", EntryPoint::ManualTerminal, kFalse, kFalse, ""},
      {"\x1B", EntryPoint::EndProgram, kFalse, kFalse, ""},
  };
  for (const Case& c : cases) {
    ClearRunFlags(program);
    program.call.timeSetCall = kTrue;  // the dispatch clears it first
    program.console.lastKey = c.key;
    EXPECT_EQ(DispatchMenuKey(program), c.next) << c.key;
    EXPECT_EQ(program.call.timeSetCall, c.timeSetCall) << c.key;
    EXPECT_EQ(program.terminal.captureOn, c.captureOn) << c.key;
    EXPECT_EQ(program.call.numberToDial, c.number) << c.key;
    if (c.key != "\x1B") {
      EXPECT_EQ(program.app.menuKey, c.key);
    }
  }
}

TEST_F(SequenceTest, MenuEntryRedialsOnlyBetweenOneAndNine) {
  // From the menu, M leads to the terminal; a redial skips the menu.
  const std::pair<std::int16_t, EntryPoint> cases[] = {{0, EntryPoint::ManualTerminal},
                                                       {1, EntryPoint::DialService},
                                                       {9, EntryPoint::DialService},
                                                       {10, EntryPoint::ManualTerminal}};
  for (const auto& [redials, next] : cases) {
    world.keyboard.DiscardTypeAhead();
    world.keyboard.Press("m", world.time.Now() + std::chrono::seconds(1));
    program.console.mode.redialsLeft = redials;
    program.console.screen.SetWindowWhole();
    const auto before = world.time.Now();
    EXPECT_EQ(MenuEntry(program), next) << redials;
    EXPECT_EQ(world.time.Now() > before, next == EntryPoint::ManualTerminal) << redials;
  }
}

TEST_F(SequenceTest, AfterCallClearsTheNarrowedWindowAndDialsInAnUnattendedRun) {
  program.console.screen.SetColour(14, 9);
  program.console.screen.SetWindowWhole();
  program.console.screen.Print(std::string(kScreenColumns * kScreenRows, 'z'));
  program.console.screen.SetWindow(2, 24);
  program.console.mode.autoMode = kTrue;
  program.terminal.captureOn = kTrue;
  EXPECT_EQ(AfterCall(program), EntryPoint::DialService);
  EXPECT_EQ(program.call.timeSetCall, kTrue);
  EXPECT_EQ(program.terminal.captureOn, kFalse);
  EXPECT_EQ(program.call.numberToDial, program.settings.record.timeLineNumber);
  const ScreenFrame& frame = program.console.screen.Frame();
  EXPECT_EQ(RowText(frame, 1), std::string(80, 'z'));  // outside the window it was cleared in
  EXPECT_EQ(RowText(frame, 2), std::string(80, ' '));
  EXPECT_EQ(RowText(frame, 25), std::string(80, ' '));
  EXPECT_EQ(program.console.screen.WindowTop(), 1);
  EXPECT_EQ(program.console.screen.WindowBottom(), 25);

  program.console.mode.autoMode = kFalse;
  EXPECT_EQ(AfterCall(program), EntryPoint::MenuEntry);
}

TEST_F(SequenceTest, StartUpSetsDefaultsFlagsAndInstallsTheTrap) {
  program.app.commandTail = " /a";
  program.app.serviceNumbers = ServiceNumbers{"1234567", "7654321"};
  EXPECT_EQ(StartUp(program), EntryPoint::RestartFromSettings);
  EXPECT_TRUE(program.trap.installed);
  EXPECT_EQ(program.console.mode.autoMode, kTrue);
  EXPECT_EQ(program.console.mode.redialsLeft, 0);
  EXPECT_EQ(program.line.firstPass, kTrue);
  EXPECT_EQ(program.console.step, 0);
  // The start-up values with the run's own numbers (--time-line, --info-line);
  // what they are is checked where they show: the settings file they make
  // and the commands on the line.
  SettingsRecord expected = DefaultSettings(ServiceNumbers{"1234567", "7654321"});
  EXPECT_EQ(program.settings.record.timeLineNumber, "1234567");
  EXPECT_EQ(program.settings.record.infoLineNumber, "7654321");
  EXPECT_EQ(EncodeSettingsFile(program.settings.record), EncodeSettingsFile(expected));
}

TEST(EditCharSet, HoldsTheNinetySevenCharacters) {
  const std::string set = EditCharSet();
  EXPECT_EQ(set.size(), 97U);
  for (char c : std::string("\"|~`")) EXPECT_EQ(set.find(c), std::string::npos) << c;
  for (char c : std::string("Az/\\09!*? \r\n\a\x1C\x1D"))
    EXPECT_NE(set.find(c), std::string::npos) << c;
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

TEST(StartToMenu, TitleStaysUpUntilTheModemHasAnsweredThenTheMenu) {
  ProgramRunner runner("", {1989, 7, 4, 12, 0, 0, 0});
  runner.PutDefaultSettingsFile();
  runner.World().display.RecordFrames();
  ASSERT_TRUE(runner.RunUntilText(" to exit program"));
  const auto& shown = runner.World().display.Recorded();
  // Every frame before the menu is the title screen: no status screens on
  // the first pass.
  std::size_t titleFrames = 0;
  for (const ScreenFrame& frame : shown) {
    if (testing::ScreenShows(frame, " to exit program")) break;
    EXPECT_TRUE(testing::ScreenShows(frame, "3.41"));
    ++titleFrames;
  }
  EXPECT_GT(titleFrames, 0U);
  // The settings were read and both modem commands went out.
  EXPECT_EQ(runner.TheProgram().settings.record.zoneName, "Eastern Daylight");
  EXPECT_EQ(runner.TheProgram().line.firstPass, kFalse);
  EXPECT_TRUE(runner.TheProgram().console.platform.serial.IsOpen());
  // 3 s of pause plus the two commands and their answers, each read as
  // soon as its result code has come.
  const double took = std::chrono::duration<double>(runner.World().time.Now()).count();
  EXPECT_GT(took, 2.5);
  EXPECT_LT(took, 3 + 2 * 1.0);
}

TEST(StartToMenu, SilentModemEndsOnModemNotResponding) {
  ProgramRunner runner;
  runner.PutDefaultSettingsFile();
  runner.World().UseEmulatedModems(sim::FaultSet{sim::SimFault::kSilentModem});
  ASSERT_TRUE(runner.RunUntilText("Hit any key to return to system"));
  EXPECT_TRUE(testing::ScreenShows(runner.Screen(), "MODEM NOT RESPONDING"));
  EXPECT_TRUE(testing::ScreenShows(runner.Screen(), "Check Modem, Then Re-start HORODIAL"));
  EXPECT_EQ(runner.TheProgram().trap.deviceErrorCount, 4);
  runner.Press("x", std::chrono::seconds(2));
  EXPECT_EQ(runner.RunToEnd(), 1);
}

TEST(StartToMenu, RedialPendingSkipsTheMenu) {
  // "R" allows ten redials, and with all ten left the first call is still
  // chosen from the menu.
  ProgramRunner runner("r");
  runner.PutDefaultSettingsFile();
  ASSERT_TRUE(runner.RunUntilText(" to exit program"));
  EXPECT_EQ(runner.TheProgram().console.mode.redialsLeft, 10);

  // One to nine left: the menu entry dials again without drawing the menu;
  // none or all ten left: the menu is drawn and its key chosen.
  for (const std::int16_t redials : {0, 1, 5, 9, 10}) {
    SCOPED_TRACE(redials);
    sim::SimWorld world;
    Platform platform(world.platform());
    Program program(platform);
    program.settings.record = DefaultSettings();
    program.console.mode.redialsLeft = redials;
    program.console.screen.SetWindowWhole();
    world.display.RecordFrames();
    world.keyboard.Press("m", world.time.Now() + std::chrono::seconds(1));
    const bool pending = redials >= 1 && redials <= 9;
    EXPECT_EQ(MenuEntry(program), pending ? EntryPoint::DialService : EntryPoint::ManualTerminal);
    EXPECT_EQ(testing::AnyFrameShows(world.display.Recorded(), " to exit program"), !pending);
  }
}

}  // namespace
}  // namespace horodial
