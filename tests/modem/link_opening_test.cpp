// Opening the link: the line, the two modem commands and the status
// screens, against a line whose answers are scripted in virtual time.

#include "modem/link_opening.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "platform/sim/sim_world.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::RowText;

class LinkOpeningTest : public ::testing::Test {
 protected:
  LinkOpeningTest() : platform(world.platform()), program(platform) {
    program.trap.installed = true;
    program.colours = ColourDisplayScheme();
    program.settings = DefaultSettings();
    program.state.firstPass = kTrue;
    program.SetColour(program.colours.normalColour);
    program.screen.Print("title");
  }

  // A modem that echoes and answers OK, the first answer shortly after the
  // start and the second after the first answer has been dropped.
  void ScriptAnswers() {
    line().ArriveAtLineSpeed("ATZ\r\r\nOK\r\n", milliseconds(100));
    line().ArriveAtLineSpeed("ATE1F1M1Q0V1S0=0\r\r\nOK\r\n", seconds(3));
  }

  sim::ScriptedSerialPort& line() { return world.scriptedSerial; }

  sim::SimWorld world;
  Platform platform;
  Program program;
};

TEST_F(LinkOpeningTest, FirstPassSendsBothCommandsAndDrawsNothing) {
  ScriptAnswers();
  EXPECT_EQ(OpenLink(program), EntryPoint::AfterCall);
  EXPECT_EQ(line().Sent(), "ATZ\rATE1F1M1Q0V1S0=0\r");
  EXPECT_EQ(line().OpenPort(), 1);
  EXPECT_EQ(program.serialLine.portSpec, "COM1:1200,e,7,1,rs,cs,ds,asc");
  EXPECT_EQ(program.state.firstPass, kFalse);
  EXPECT_EQ(RowText(program.screen.Frame(), 1, 1, 5), "title");
  EXPECT_EQ(line().CharsWaiting(), 0U);  // the rest of each answer was dropped
}

TEST_F(LinkOpeningTest, LaterPassesShowTheirStatusScreens) {
  program.state.firstPass = kFalse;
  program.settings.portName = "COM2:";
  ScriptAnswers();
  world.display.RecordFrames();
  EXPECT_EQ(OpenLink(program), EntryPoint::AfterCall);
  EXPECT_EQ(line().OpenPort(), 2);
  const ScreenFrame& frame = program.screen.Frame();
  EXPECT_EQ(RowText(frame, 12), std::string(31, ' ') + "Setting-up Modem" + std::string(33, ' '));
  EXPECT_EQ(RowText(frame, 1, 1, 5), "     ");
  // The first status screen was shown before the line opened.
  const ScreenFrame& first = world.display.Recorded().front();
  EXPECT_EQ(RowText(first, 12),
            std::string(26, ' ') + "Opening Communications File" + std::string(27, ' '));
  EXPECT_EQ(RowText(first, 1, 1, 5), "     ");
}

struct SilentCase {
  const char* name;
  std::string firstAnswer;  // what comes back to the wake-up command
  std::string secondAnswer;
};

class SilentModemTest : public LinkOpeningTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentModemTest, EndsOnTheModemNotRespondingScreen) {
  line().ArriveAtLineSpeed(GetParam().firstAnswer, milliseconds(100));
  line().ArriveAtLineSpeed(GetParam().secondAnswer, seconds(3));
  world.keyboard.Press("x", seconds(60));
  try {
    OpenLink(program);
    ADD_FAILURE() << "the link opened";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 1);
  }
  EXPECT_EQ(program.trap.deviceErrorCount, 4);
  const std::string text = testing::ScreenText(program.screen.Frame());
  EXPECT_NE(text.find("MODEM NOT RESPONDING"), std::string::npos);
  EXPECT_NE(text.find("Device timeout in line 150 "), std::string::npos);
  EXPECT_FALSE(line().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SilentModemTest,
    ::testing::Values(SilentCase{"NothingAtAll", "", ""},
                      // No echo: the verbose result opens with a line end.
                      SilentCase{"NoEchoBeforeTheResult", "\r\nOK\r\n", ""},
                      SilentCase{"SilentAfterTheWakeUp", "ATZ\r\r\nOK\r\n", ""}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

TEST_F(LinkOpeningTest, EscDuringTheFirstReadAlsoEndsTheRun) {
  world.keyboard.Press("\x1B", seconds(1));
  world.keyboard.Press("x", seconds(60));
  program.state.autoMode = kTrue;
  EXPECT_THROW(OpenLink(program), ProgramEnd);
  EXPECT_EQ(program.state.autoMode, kFalse);
  EXPECT_TRUE(testing::ScreenShows(program.screen.Frame(), "MODEM NOT RESPONDING"));
}

TEST_F(LinkOpeningTest, AbsentPortIsTriedThreeTimesThenGivenUp) {
  line().SetPresent(1, false);
  world.keyboard.Press("x", seconds(60));
  EXPECT_THROW(OpenLink(program), ProgramEnd);
  EXPECT_EQ(program.trap.deviceErrorCount, 4);
  EXPECT_TRUE(testing::ScreenShows(program.screen.Frame(), "Device unavailable in line 150 "));
  EXPECT_EQ(line().Sent(), "");
}

TEST_F(LinkOpeningTest, LineAlreadyOpenIsUsedAsItIs) {
  line().Open(1);
  ScriptAnswers();
  EXPECT_EQ(OpenLink(program), EntryPoint::AfterCall);
  EXPECT_EQ(line().OpenCount(), 1);
  EXPECT_EQ(line().Sent(), "ATZ\rATE1F1M1Q0V1S0=0\r");
}

}  // namespace
}  // namespace horodial
