// The main sequence on the simulated machine: its re-entry points, the menu
// dispatch and the end of the run.

#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/sim/sim_world.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using testing::ProgramRunner;
using testing::RowText;

TEST(EndOfRun, EscLeavesABlankGreyScreenWithTheCursorHome) {
  ProgramRunner runner;
  runner.PutDefaultSettingsFile();
  ASSERT_TRUE(runner.RunUntilText("3.41"));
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

class SequenceTest : public ::testing::Test {
 protected:
  SequenceTest() : platform(world.platform()), program(platform) {
    program.settings = DefaultSettings();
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
    program.state = ProgramState{};
    program.state.timeSetCall = kTrue;  // the dispatch clears it first
    program.state.lastKey = c.key;
    EXPECT_EQ(DispatchMenuKey(program), c.next) << c.key;
    EXPECT_EQ(program.state.timeSetCall, c.timeSetCall) << c.key;
    EXPECT_EQ(program.state.captureOn, c.captureOn) << c.key;
    EXPECT_EQ(program.state.numberToDial, c.number) << c.key;
    if (c.key != "\x1B") {
      EXPECT_EQ(program.state.menuKey, c.key);
    }
  }
}

TEST_F(SequenceTest, MenuEntryRedialsOnlyBetweenOneAndNine) {
  const std::pair<std::int16_t, bool> cases[] = {{0, false}, {1, true}, {9, true}, {10, false}};
  for (const auto& [redials, dials] : cases) {
    program.state.redialsLeft = redials;
    EXPECT_EQ(MenuEntry(program) == EntryPoint::DialService, dials) << redials;
  }
}

TEST_F(SequenceTest, AfterCallClearsTheNarrowedWindowAndDialsInAnUnattendedRun) {
  program.screen.SetColour(14, 9);
  program.screen.SetWindowWhole();
  program.screen.Print(std::string(kScreenColumns * kScreenRows, 'z'));
  program.screen.SetWindow(2, 24);
  program.state.autoMode = kTrue;
  program.state.captureOn = kTrue;
  EXPECT_EQ(AfterCall(program), EntryPoint::DialService);
  EXPECT_EQ(program.state.timeSetCall, kTrue);
  EXPECT_EQ(program.state.captureOn, kFalse);
  EXPECT_EQ(program.state.numberToDial, program.settings.timeLineNumber);
  const ScreenFrame& frame = program.screen.Frame();
  EXPECT_EQ(RowText(frame, 1), std::string(80, 'z'));  // outside the window it was cleared in
  EXPECT_EQ(RowText(frame, 2), std::string(80, ' '));
  EXPECT_EQ(RowText(frame, 25), std::string(80, ' '));
  EXPECT_EQ(program.screen.WindowTop(), 1);
  EXPECT_EQ(program.screen.WindowBottom(), 25);

  program.state.autoMode = kFalse;
  EXPECT_EQ(AfterCall(program), EntryPoint::MenuEntry);
}

TEST_F(SequenceTest, StartUpSetsDefaultsFlagsAndInstallsTheTrap) {
  program.commandTail = " /a";
  EXPECT_EQ(StartUp(program), EntryPoint::RestartFromSettings);
  EXPECT_TRUE(program.trap.installed);
  EXPECT_EQ(program.state.autoMode, kTrue);
  EXPECT_EQ(program.state.redialsLeft, 0);
  EXPECT_EQ(program.state.firstPass, kTrue);
  EXPECT_EQ(program.step, 0);
  const SettingsRecord& s = program.settings;
  EXPECT_EQ(s.portName, "COM1:");
  EXPECT_EQ(s.identString, " ");
  EXPECT_EQ(s.identPrompt, "PLS IDENTIFY");
  EXPECT_EQ(s.wakeUpString, "ATZ");
  EXPECT_EQ(s.setUpString, "ATE1F1M1Q0V1S0=0");
  EXPECT_EQ(s.dialString.substr(0, 4), "ATDT");
  EXPECT_EQ(s.dialString.size(), 8U);
  EXPECT_EQ(s.connectReply, "CONNECT");
  EXPECT_EQ(s.noCarrierReply, "NO CARRIER");
  EXPECT_EQ(s.timeStandard, 2);
  EXPECT_EQ(s.countdownDelay, 0);
  EXPECT_EQ(s.zoneName, "");
  EXPECT_EQ(s.timeLineNumber.size(), 7U);
  EXPECT_EQ(s.infoLineNumber.size(), 7U);
}

TEST(EditCharSet, HoldsTheNinetySevenCharacters) {
  const std::string set = EditCharSet();
  EXPECT_EQ(set.size(), 97U);
  for (char c : std::string("\"|~`")) EXPECT_EQ(set.find(c), std::string::npos) << c;
  for (char c : std::string("Az/\\09!*? \r\n\a\x1C\x1D")) EXPECT_NE(set.find(c), std::string::npos) << c;
}

}  // namespace
}  // namespace horodial
