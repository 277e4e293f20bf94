// Opening the link: the line, the two modem commands and the status
// screens, against a line whose answers are scripted in virtual time.

#include "modem/link_opening.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim/sim_world.h"
#include "support/case_name.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::RowText;
using testing::TrimRight;

class LinkOpeningTest : public ::testing::Test {
 protected:
  LinkOpeningTest() : platform(world.platform()), run(platform) {
    run.trap.installed = true;
    run.console.colours = ColourDisplayScheme();
    run.settings.record = DefaultSettings();
    run.line.firstPass = kTrue;
    run.console.SetColour(run.console.colours.normalColour);
    run.console.screen.Print("title");
  }

  // A modem that echoes and answers OK, the first answer shortly after the
  // start and the second after the first answer has been dropped.
  void ScriptAnswers() {
    line().ArriveAtLineSpeed("ATZ\r\r\nOK\r\n", milliseconds(100));
    line().ArriveAtLineSpeed("ATE1F1M1Q0V1S0=0\r\r\nOK\r\n", seconds(1));
  }

  sim::ScriptedSerialPort& line() { return world.scriptedSerial; }

  sim::SimWorld world;
  Platform platform;
  testing::LinePieces run;
};

TEST_F(LinkOpeningTest, FirstPassSendsBothCommandsAndDrawsNothing) {
  ScriptAnswers();
  EXPECT_EQ(OpenLink(run), EntryPoint::AfterCall);
  EXPECT_EQ(line().Sent(), "ATZ\rATE1F1M1Q0V1S0=0\r");
  EXPECT_EQ(line().OpenPort(), 1);
  EXPECT_EQ(run.line.serialLine.portSpec, "COM1:1200,e,7,1,rs,cs,ds,asc");
  EXPECT_EQ(run.line.firstPass, kFalse);
  EXPECT_EQ(RowText(run.console.screen.Frame(), 1, 1, 5), "title");
  EXPECT_EQ(line().CharsWaiting(), 0U);  // the rest of each answer was dropped
}

TEST_F(LinkOpeningTest, LaterPassesShowTheirStatusScreens) {
  run.line.firstPass = kFalse;
  run.settings.record.portName = "COM2:";
  ScriptAnswers();
  world.display.RecordFrames();
  EXPECT_EQ(OpenLink(run), EntryPoint::AfterCall);
  EXPECT_EQ(line().OpenPort(), 2);
  const ScreenFrame& frame = run.console.screen.Frame();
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
    OpenLink(run);
    ADD_FAILURE() << "the link opened";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 1);
  }
  EXPECT_EQ(run.trap.deviceErrorCount, 4);
  const std::string text = testing::ScreenText(run.console.screen.Frame());
  EXPECT_NE(text.find("MODEM NOT RESPONDING"), std::string::npos);
  EXPECT_NE(text.find("Device timeout in line 150 "), std::string::npos);
  EXPECT_FALSE(line().IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SilentModemTest,
    ::testing::Values(SilentCase{"NothingAtAll", "", ""},
                      // Line ends are no answer.
                      SilentCase{"OnlyEmptyLines", "\r\n\r\n", ""},
                      SilentCase{"SilentAfterTheWakeUp", "ATZ\r\r\nOK\r\n", ""}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* name;
  std::string setUp;
  std::string wakeUpAnswer;
  std::string setUpAnswer;
  bool echoAfter;  // what the dial command will find
};

class ModemAnswerTest : public LinkOpeningTest, public ::testing::WithParamInterface<AnswerCase> {};

// A result code without the echo before it is an answer, verbose or
// numeric; the CR LF that opens a verbose result is not the end of it.
TEST_P(ModemAnswerTest, OpensTheLink) {
  const AnswerCase& c = GetParam();
  run.settings.record.setUpString = c.setUp;
  line().AnswerTo("ATZ", c.wakeUpAnswer, milliseconds(100));
  line().AnswerTo(c.setUp, c.setUpAnswer, milliseconds(100));
  EXPECT_EQ(OpenLink(run), EntryPoint::AfterCall);
  EXPECT_EQ(run.trap.deviceErrorCount, 0);
  EXPECT_EQ(line().Sent(), "ATZ\r" + c.setUp + "\r");
  EXPECT_EQ(run.line.serialLine.commandEcho, c.echoAfter);
  EXPECT_LT(std::chrono::duration<double>(world.time.Now()).count(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Modems, ModemAnswerTest,
    ::testing::Values(AnswerCase{"Echoing", "ATE1F1M1Q0V1S0=0", "ATZ\r\r\nOK\r\n",
                                 "ATE1F1M1Q0V1S0=0\r\r\nOK\r\n", true},
                      // A stored profile with echo off, set up with echo on.
                      AnswerCase{"NoEchoVerbose", "ATE1F1M1Q0V1S0=0", "\r\nOK\r\n", "\r\nOK\r\n",
                                 false},
                      AnswerCase{"NoEchoNumeric", "ATE1F1M1Q0V1S0=0", "0\r", "0\r", false},
                      // Echo on until the set-up turns it off.
                      AnswerCase{"EchoTurnedOff", "ATE0F1M1Q0V1S0=0", "ATZ\r\r\nOK\r\n",
                                 "ATE0F1M1Q0V1S0=0\r\r\nOK\r\n", false},
                      AnswerCase{"NumericAfterTheEcho", "ATE1F1M1Q0V0S0=0", "ATZ\r\r\nOK\r\n",
                                 "ATE1F1M1Q0V0S0=0\r0\r", true}),
    testing::CaseName());

struct RefusedCase {
  const char* name;
  std::string answer;
};

class RefusedSetUpTest : public LinkOpeningTest,
                         public ::testing::WithParamInterface<RefusedCase> {};

// A set-up the modem refuses is shown and logged; the run goes on with the
// modem as it is.
TEST_P(RefusedSetUpTest, IsShownAndLogged) {
  line().AnswerTo("ATZ", "ATZ\r\r\nOK\r\n", milliseconds(100));
  line().AnswerTo("ATE1", GetParam().answer, milliseconds(100));
  world.display.RecordFrames();
  EXPECT_EQ(OpenLink(run), EntryPoint::AfterCall);
  const std::string text = "The modem answered ERROR to ATE1F1M1Q0V1S0=0";
  EXPECT_TRUE(testing::AnyFrameShows(world.display.Recorded(), text));
  EXPECT_EQ(TrimRight(RowText(run.console.screen.Frame(), 25)), std::string(17, ' ') + text);
  const std::vector<std::string>& events = world.display.Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "modem set-up: " + text), events.end());
  EXPECT_EQ(run.trap.deviceErrorCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, RefusedSetUpTest,
                         ::testing::Values(RefusedCase{"Verbose",
                                                       "ATE1F1M1Q0V1S0=0\r\r\nERROR\r\n"},
                                           RefusedCase{"Numeric", "ATE1F1M1Q0V1S0=0\r4\r"},
                                           RefusedCase{"WithoutEcho", "\r\nERROR\r\n"}),
                         testing::CaseName());

TEST_F(LinkOpeningTest, EscDuringTheFirstReadAlsoEndsTheRun) {
  world.keyboard.Press("\x1B", seconds(1));
  world.keyboard.Press("x", seconds(60));
  run.console.mode.autoMode = kTrue;
  EXPECT_THROW(OpenLink(run), ProgramEnd);
  EXPECT_EQ(run.console.mode.autoMode, kFalse);
  EXPECT_TRUE(testing::ScreenShows(run.console.screen.Frame(), "MODEM NOT RESPONDING"));
}

TEST_F(LinkOpeningTest, AbsentPortIsTriedThreeTimesThenGivenUp) {
  line().SetPresent(1, false);
  world.keyboard.Press("x", seconds(60));
  EXPECT_THROW(OpenLink(run), ProgramEnd);
  EXPECT_EQ(run.trap.deviceErrorCount, 4);
  EXPECT_TRUE(testing::ScreenShows(run.console.screen.Frame(), "Device unavailable in line 150 "));
  EXPECT_EQ(line().Sent(), "");
}

TEST_F(LinkOpeningTest, LineAlreadyOpenIsUsedAsItIs) {
  line().Open(1);
  ScriptAnswers();
  EXPECT_EQ(OpenLink(run), EntryPoint::AfterCall);
  EXPECT_EQ(line().OpenCount(), 1);
  EXPECT_EQ(line().Sent(), "ATZ\rATE1F1M1Q0V1S0=0\r");
}

}  // namespace
}  // namespace horodial
