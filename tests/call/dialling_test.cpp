// Placing calls: the dial screen, the carrier wait and its ends, redials,
// and a modem that does not answer the dial command.

#include "call/dialling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/ascii_text.h"
#include "call/clock_report.h"
#include "call/first_call_notes.h"
#include "clock/dos_clock_texts.h"
#include "clock/standard_time.h"
#include "platform/sim/sim_world.h"
#include "support/call_pieces.h"
#include "support/call_setup.h"
#include "support/case_name.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::RowText;

using testing::TrimRight;

class DiallingTest : public ::testing::Test, protected testing::CallPieces {
 protected:
  DiallingTest() {
    testing::SetUpForCall(run, line());
    call.numberToDial = run.settings.record.timeLineNumber;
    line().EchoWrites();
    run.console.SetColour(run.console.colours.normalColour);
    world.display.RecordFrames();
  }

  sim::ScriptedSerialPort& line() { return world.scriptedSerial; }
  double Now() const { return std::chrono::duration<double>(world.time.Now()).count(); }

  bool AnyFrameShows(std::string_view text) {
    return testing::AnyFrameShows(world.display.Recorded(), text);
  }
  const std::vector<std::string>& Events() const { return world.display.Events(); }
  bool Logged(std::string_view event) const {
    return std::find(Events().begin(), Events().end(), event) != Events().end();
  }
  // The last frame that shows the text, or the last frame.
  const ScreenFrame& FrameShowing(std::string_view text) {
    const std::vector<ScreenFrame>& frames = world.display.Recorded();
    for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
      if (testing::ScreenShows(*f, text)) return *f;
    }
    return frames.back();
  }

  // A line of its own, plugged in: a modem with or without echo, known as
  // such, that answers the dial command with the replies.
  sim::ScriptedSerialPort& ModemAnsweringTheDial(bool echo, std::string replies, Delay after) {
    modem = std::make_unique<sim::ScriptedSerialPort>(world.time);
    world.serial.PlugIn(*modem);
    modem->Open(1);
    if (echo) modem->EchoWrites();
    run.line.serialLine.commandEcho = echo;
    modem->AnswerTo("ATD", std::move(replies), after);
    return *modem;
  }

  std::unique_ptr<sim::ScriptedSerialPort> modem;
};

TEST_F(DiallingTest, DialScreenAndCommand) {
  run.console.mode.redialsLeft = 9;
  EXPECT_EQ(DialService(TheCall()), EntryPoint::DialService);  // no carrier: a redial follows
  const ScreenFrame& first = world.display.Recorded().front();
  EXPECT_EQ(RowText(first, 7, 5, 34), "Dialing U.S. Naval Observatory");
  EXPECT_EQ(TrimRight(RowText(first, 9, 5, 50)), "Redial Try #  1");
  EXPECT_EQ(first.At(7, 5).bg, 4);
  EXPECT_EQ(TrimRight(RowText(first, 5)), "\xD5" + std::string(50, '\xCD') + "\xB8");
  // The start-up dial string and time line: (202) 762-1594; then the
  // character that abandons the dial before the redial's command.
  EXPECT_EQ(line().Sent(), "ATDT12027621594\r\r");
  EXPECT_EQ(run.settings.record.zoneOffset, 20);
  EXPECT_EQ(run.console.mode.redialsLeft, 8);
}

TEST_F(DiallingTest, NoCarrierEndsAfterSixtySecondsAsUnableToComplete) {
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  EXPECT_TRUE(AnyFrameShows("Unable to Complete Call"));
  // The echo, sixty seconds of carrier wait, then the five-second notice.
  EXPECT_GT(Now(), 60 + 4.5);
  EXPECT_LT(Now(), 60 + 6.5);
  EXPECT_TRUE(line().IsOpen());  // the line stays open for the next call
  EXPECT_FALSE(AnyFrameShows("Redial Try"));
  EXPECT_EQ(Events().back(), "Unable to Complete Call: no carrier within 60 s");
  // The seconds waited, and how to stop, inside the frame.
  EXPECT_TRUE(AnyFrameShows("Waiting for carrier:  1 s   Esc stops the call"));
  EXPECT_TRUE(AnyFrameShows("Waiting for carrier: 30 s   Esc stops the call"));
  EXPECT_TRUE(AnyFrameShows("Waiting for carrier: 59 s   Esc stops the call"));
}

TEST_F(DiallingTest, EscInTheCarrierWaitStopsTheCallAndTheUnattendedRun) {
  run.console.mode.autoMode = kTrue;
  run.console.mode.redialsLeft = 5;
  world.keyboard.Press("\x1B", seconds(10));
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  EXPECT_TRUE(AnyFrameShows("Stopped by User"));
  EXPECT_FALSE(line().IsOpen());
  EXPECT_EQ(run.console.mode.autoMode, kFalse);
  EXPECT_EQ(run.console.mode.redialsLeft, 0);
  EXPECT_LT(Now(), 10 + 5.6);
}

TEST_F(DiallingTest, EarlierEscStillInLastKeyStopsOnTheFirstPass) {
  run.console.lastKey = "\x1B";
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  EXPECT_TRUE(AnyFrameShows("Stopped by User"));
  EXPECT_LT(Now(), 1 + 5.6);
}

TEST_F(DiallingTest, CarrierConnectsToTheBanner) {
  line().CarrierAfterDial(seconds(20));
  call.timeSetCall = kTrue;
  world.keyboard.Press("x", seconds(200));
  DialService(TheCall());
  bool banner = false;
  for (const ScreenFrame& f : world.display.Recorded()) {
    if (TrimRight(RowText(f, 1)) ==
        std::string(18, '*') + "  Connected to US Naval Observatory " + std::string(17, '*')) {
      banner = true;
      EXPECT_EQ(f.At(1, 1).bg, 4);
    }
  }
  EXPECT_TRUE(banner);
  EXPECT_TRUE(AnyFrameShows("Time Signal NOT Received"));  // nothing came on the line
}

TEST_F(DiallingTest, SilentModemAtTheDialCommandShowsItsScreenThenAfterCall) {
  world.scriptedSerial.Close();
  sim::ScriptedSerialPort silent(world.time);
  world.serial.PlugIn(silent);
  silent.Open(1);
  world.keyboard.Press("k", seconds(30));
  try {
    DialService(TheCall());
    ADD_FAILURE() << "no jump";
  } catch (const ContinueAt& jump) {
    EXPECT_EQ(jump.point, EntryPoint::AfterCall);
  }
  EXPECT_TRUE(AnyFrameShows("Modem not Responding"));
  EXPECT_TRUE(AnyFrameShows("Press any key to Resume"));
  EXPECT_EQ(run.console.lastKey, "k");
  EXPECT_FALSE(silent.IsOpen());
}

// Whole runs with the command-line letters.
TEST(UnattendedRuns, WithRedialsElevenCallsThenTheMenu) {
  testing::ProgramRunner runner("AR");
  runner.PutDefaultSettingsFile();
  runner.World().scriptedSerial.EchoWrites();
  runner.World().serial.PlugIn(runner.World().scriptedSerial);
  runner.World().display.RecordFrames();
  // Each unable-to-complete call leads to the next: the first, then redials
  // with the counter at 9 down to 0; then, with no redials left, AfterCall
  // dials again for as long as the run is unattended.
  ASSERT_TRUE(runner.RunUntil(
      [&](const ScreenFrame&) { return runner.World().scriptedSerial.DialCount() >= 12; },
      std::chrono::hours(2)));
  std::vector<int> redialNumbers;
  std::string previous;
  for (const ScreenFrame& f : runner.World().display.Recorded()) {
    const std::string row = TrimRight(RowText(f, 9));
    if (row.find("Redial Try #") != std::string::npos && row != previous) {
      redialNumbers.push_back(std::stoi(row.substr(row.find('#') + 1)));
    }
    previous = row;
  }
  EXPECT_EQ(redialNumbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(UnattendedRuns, WithoutRedialsKeepsCallingUntilStopped) {
  testing::ProgramRunner runner("A");
  runner.PutDefaultSettingsFile();
  runner.World().scriptedSerial.EchoWrites();
  runner.World().serial.PlugIn(runner.World().scriptedSerial);
  ASSERT_TRUE(runner.RunUntil(
      [&](const ScreenFrame&) { return runner.World().scriptedSerial.DialCount() >= 4; },
      std::chrono::hours(1)));
  EXPECT_EQ(runner.TheProgram().console.mode.autoMode, kTrue);
  // Esc stops it (in a reply read or in the carrier wait, whichever it
  // meets); a key for the modem notice it may lead to; then the menu.
  runner.Press("\x1B");
  runner.Press("x", seconds(10));
  EXPECT_TRUE(runner.RunUntilText(" to exit program"));
  EXPECT_EQ(runner.TheProgram().console.mode.autoMode, kFalse);
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

// The modem's BUSY ends the call at once, and the ten redials of "A R"
// take seconds each, not a minute.
TEST(UnattendedRuns, BusyLineEndsEachCallAtOnce) {
  testing::ProgramRunner runner("AR");
  runner.PutDefaultSettingsFile();
  runner.TheProgram().call.options.maxCalls = 11;
  runner.World().UseEmulatedModems(sim::FaultSet{sim::SimFault::kBusy});
  ASSERT_TRUE(runner.RunUntilText("Dialing U.S. Naval Observatory"));
  const auto dialled = runner.World().time.Now();
  ASSERT_TRUE(runner.RunUntilText("Unable to Complete Call"));
  const double waited = std::chrono::duration<double>(runner.World().time.Now() - dialled).count();
  EXPECT_LT(waited, 15.0);
  EXPECT_TRUE(testing::ScreenShows(runner.Screen(), "BUSY"));
  EXPECT_EQ(runner.RunToEnd(std::chrono::hours(1)), 1);
  const std::vector<std::string>& events = runner.World().display.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "Unable to Complete Call: BUSY"), 11);
  EXPECT_LT(runner.World().time.Now() - dialled, std::chrono::minutes(4));
}

TEST(UnattendedRuns, WithoutRedialsCallsUntilTheClockIsSetThenEndsWithZero) {
  testing::ProgramRunner runner("A", {1989, 7, 4, 22, 29, 58, 0});
  runner.PutDefaultSettingsFile();
  sim::SimWorld& world = runner.World();
  // First a line that echoes but never connects; after two calls the
  // modems with the service behind them (the trap opens the new port when
  // the program next uses the line).
  world.scriptedSerial.EchoWrites();
  world.serial.PlugIn(world.scriptedSerial);
  ASSERT_TRUE(runner.RunUntil([&](const ScreenFrame& frame) {
    return world.scriptedSerial.DialCount() >= 2 &&
           testing::ScreenShows(frame, "Unable to Complete");
  }));
  world.serial.PlugIn(*world.emulated);
  EXPECT_EQ(runner.RunToEnd(), 0);
  ASSERT_EQ(world.clock.Sets().size(), 1U);  // time and date in one setting
  EXPECT_EQ(DateText(DateIn(world.clock.Now(), 20)), "07-04-1989");
  EXPECT_TRUE(testing::ScreenShows(runner.Screen(), "Computer date set to: 07-04-1989"));
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

// What the modem said after the last call is stale: a "NO CARRIER" still
// waiting must not pass for the answer to the dial command.
TEST_F(DiallingTest, StaleResultBeforeTheDialIsDropped) {
  line().Arrive("\r\nNO CARRIER\r\n", Delay{0});
  world.time.Advance(milliseconds(200));
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  EXPECT_FALSE(AnyFrameShows("Modem not Responding"));
  EXPECT_TRUE(AnyFrameShows("Unable to Complete Call"));
}

struct StillUpCase {
  const char* name;
  bool dtr;
  const char* sentBeforeDial;
  int dtrDrops;
};

class CallStillUpTest : public DiallingTest, public ::testing::WithParamInterface<StillUpCase> {};

// A call left up by a service that never hung up is ended before the dial
// command, which would otherwise go into the call.
TEST_P(CallStillUpTest, IsHungUpBeforeTheDialCommand) {
  if (!GetParam().dtr) {
    line().WithoutDtr();
    line().AnswerTo("+++", "\r\nOK\r\n", seconds(1));
    line().AnswerTo("ATH", "\r\nOK\r\n", milliseconds(300));
  }
  line().CarrierAfterDial(seconds(2));
  line().Write("ATDT1\r");  // the earlier call, still up
  world.time.Advance(seconds(5));
  ASSERT_TRUE(line().CarrierDetected());
  const std::string before = line().Sent();
  const Delay start = world.time.Now();
  world.keyboard.Press("x", seconds(120));
  // Connected again, to a line that never signs on: a failed call.
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  EXPECT_TRUE(AnyFrameShows("Sign-on message not received"));
  const std::string dial =
      run.settings.record.dialString + run.settings.record.timeLineNumber + "\r";
  const std::string expected = before + GetParam().sentBeforeDial + dial;
  EXPECT_EQ(line().Sent().substr(0, expected.size()), expected);
  EXPECT_EQ(line().DtrDrops(), GetParam().dtrDrops);
  EXPECT_GE(world.time.Now() - start, seconds(2));  // at least the hang-up and the new carrier
}

INSTANTIATE_TEST_SUITE_P(Ports, CallStillUpTest,
                         ::testing::Values(StillUpCase{"DropsDtr", true, "", 1},
                                           StillUpCase{"EscapesWithoutDtr", false, "+++ATH\r", 0}),
                         [](const ::testing::TestParamInfo<StillUpCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

TEST(UnattendedRuns, WithoutThePrivilegeEndsBeforeDialling) {
  testing::ProgramRunner runner("A");
  runner.PutDefaultSettingsFile();
  runner.World().clock.DenySetting();
  runner.World().display.RecordFrames();
  EXPECT_EQ(runner.RunToEnd(), kExitNoPrivilege);
  EXPECT_NE(runner.TheProgram().console.endMessage.find("CAP_SYS_TIME"), std::string::npos);
  EXPECT_FALSE(testing::AnyFrameShows(runner.World().display.Recorded(), "Dialing"));
}

// The first time call of an attended run says once what the user should
// know; the call is made all the same.
TEST(FirstCallNotes, SaidUnderTheFirstDialScreenOnly) {
  testing::ProgramRunner runner;
  runner.PutDefaultSettingsFile();
  runner.World().clock.DenySetting();
  ASSERT_TRUE(runner.RunUntilText("Esc"));
  runner.Press("A");
  ASSERT_TRUE(runner.RunUntilText("Dialing U.S. Naval Observatory"));
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 11, 5, 51)), kNoPrivilegeNote);
  ASSERT_TRUE(runner.RunUntilText("Clock not set"));
  runner.Press("x");
  ASSERT_TRUE(runner.RunUntilText("Esc"));
  runner.Press("A");
  ASSERT_TRUE(runner.RunUntilText("Dialing U.S. Naval Observatory"));
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 11, 5, 51)), "");
}

TEST(FirstCallNotes, ZoneNoteOnlyWhereTheZonesDiffer) {
  using std::chrono::hours;
  using std::chrono::minutes;
  EXPECT_EQ(ZoneNote(hours(-4), hours(-4)), std::nullopt);
  EXPECT_EQ(ZoneNote(hours(-4), std::nullopt), std::nullopt);  // a clock of the program's own
  EXPECT_EQ(ZoneNote(hours(-4), hours(0)), "Shown in UTC-4, not the machine's zone UTC+0");
  EXPECT_EQ(ZoneNote(hours(0), minutes(330)), "Shown in UTC+0, not the machine's zone UTC+5:30");
  EXPECT_EQ(ZoneNote(hours(-8), minutes(-570)), "Shown in UTC-8, not the machine's zone UTC-9:30");
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

struct RedialCase {
  const char* name;
  sim::FaultSet faults;
};

class RedialIntoCommandModeTest : public ::testing::TestWithParam<RedialCase> {};

// A service that never hangs up after a failed dialogue leaves the modem in
// data mode; every redial must still reach the modem as a command.
TEST_P(RedialIntoCommandModeTest, EveryRedialConnects) {
  testing::ProgramRunner runner("AR");
  runner.PutDefaultSettingsFile();
  sim::SimWorld& world = runner.World();
  world.UseEmulatedModems(GetParam().faults);
  world.display.RecordFrames();
  ASSERT_TRUE(
      runner.RunUntilText("Disconnected - Press any key to Continue", std::chrono::hours(2)));
  // The first call and ten redials, each into a modem that took the dial.
  EXPECT_EQ(world.service->CallsAnswered(), 11);
  EXPECT_FALSE(testing::AnyFrameShows(world.display.Recorded(), "Modem not Responding"));
  EXPECT_TRUE(world.clock.Sets().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Services, RedialIntoCommandModeTest,
    ::testing::Values(RedialCase{"NeverHangsUp",
                                 {sim::SimFault::kNeverHangsUp, sim::SimFault::kNoMark}},
                      RedialCase{"NeverHangsUpDcdForced",
                                 {sim::SimFault::kNeverHangsUp, sim::SimFault::kNoMark,
                                  sim::SimFault::kDcdForced}}),
    [](const ::testing::TestParamInfo<RedialCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

// An unattended run on a dead line ends after the calls it is allowed.
TEST(UnattendedRuns, MaxCallsEndsTheRunWithAClearLine) {
  testing::ProgramRunner runner("A");
  runner.PutDefaultSettingsFile();
  runner.TheProgram().call.options.maxCalls = 3;
  runner.World().scriptedSerial.EchoWrites();
  runner.World().serial.PlugIn(runner.World().scriptedSerial);
  EXPECT_EQ(runner.RunToEnd(std::chrono::hours(2)), 1);
  EXPECT_EQ(runner.World().scriptedSerial.DialCount(), 3);
  EXPECT_EQ(runner.TheProgram().console.endMessage,
            "gave up after 3 calls that did not set the clock (--max-calls)");
  EXPECT_FALSE(runner.World().scriptedSerial.IsOpen());  // hung up
}

// Query mode reads the offset and sets nothing; it needs no privilege.
TEST(UnattendedRuns, QueryReportsTheOffsetAndSetsNothing) {
  testing::ProgramRunner runner("A");
  runner.PutDefaultSettingsFile();
  runner.TheProgram().call.options.query = true;
  sim::SimWorld& world = runner.World();
  world.clock.Set(world.clock.Now() - std::chrono::milliseconds(197'250));
  world.clock.DenySetting();
  world.display.RecordFrames();
  EXPECT_EQ(runner.RunToEnd(), 0);
  EXPECT_EQ(world.clock.Sets().size(), 1U);  // only the test's own
  EXPECT_TRUE(testing::AnyFrameShows(world.display.Recorded(),
                                     "Offset from USNO time:   +197.250 s, not set"));
  EXPECT_FALSE(testing::AnyFrameShows(world.display.Recorded(), "Computer Time set to:"));
}

TEST(ClockReport, SignedSecondsToTheMillisecond) {
  using std::chrono::microseconds;
  EXPECT_EQ(SignedSecondsText(microseconds(197'250'400)), "+197.250 s");
  EXPECT_EQ(SignedSecondsText(-microseconds(1'500)), "-0.002 s");
  EXPECT_EQ(SignedSecondsText(microseconds(0)), "+0.000 s");
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

struct RefusalCase {
  const char* name;
  bool echo;          // the modem echoes the dial command first
  const char* reply;  // what it says afterwards, two seconds after the dial
  const char* shown;  // on the dial screen and in the log
};

class ModemRefusalTest : public DiallingTest, public ::testing::WithParamInterface<RefusalCase> {};

// A result code that refuses the call ends the carrier wait at once: shown
// above "Unable to Complete Call" and logged by name.
TEST_P(ModemRefusalTest, EndsTheCarrierWaitAtOnce) {
  const RefusalCase& c = GetParam();
  const sim::ScriptedSerialPort& answering = ModemAnsweringTheDial(c.echo, c.reply, seconds(2));
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  // The reply, then the five-second notice: seconds, not the minute.
  EXPECT_LT(Now(), 2 + 5 + 1.5);
  const ScreenFrame& refused = FrameShowing("Unable to Complete Call");
  EXPECT_EQ(TrimRight(RowText(refused, 8, 5, 51)), c.shown);
  EXPECT_EQ(TrimRight(RowText(refused, 9, 5, 51)), "Unable to Complete Call");
  EXPECT_TRUE(Logged("Unable to Complete Call: " + std::string(c.shown)));
  EXPECT_FALSE(AnyFrameShows("Modem not Responding"));
  EXPECT_EQ(answering.Sent(), "ATDT12027621594\r");  // nothing more: the modem ended the dial
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ModemRefusalTest,
    ::testing::Values(RefusalCase{"Busy", true, "\r\nBUSY\r\n", "BUSY"},
                      RefusalCase{"NoDialtone", true, "\r\nNO DIALTONE\r\n", "NO DIALTONE"},
                      RefusalCase{"NoAnswer", true, "\r\nNO ANSWER\r\n", "NO ANSWER"},
                      RefusalCase{"NoCarrier", true, "\r\nNO CARRIER\r\n", "NO CARRIER"},
                      RefusalCase{"Error", true, "\r\nERROR\r\n", "ERROR"},
                      RefusalCase{"LowerCase", true, "\r\nbusy\r\n", "BUSY"},
                      RefusalCase{"AfterRings", true, "\r\nRING\r\n\r\nRING\r\n\r\nNO ANSWER\r\n",
                                  "NO ANSWER"},
                      RefusalCase{"NumericBusy", true, "7\r", "BUSY"},
                      RefusalCase{"NumericNoDialtone", true, "6\r", "NO DIALTONE"},
                      RefusalCase{"NumericNoAnswer", true, "8\r", "NO ANSWER"},
                      RefusalCase{"NumericNoCarrier", true, "3\r", "NO CARRIER"},
                      RefusalCase{"NumericError", true, "4\r", "ERROR"},
                      RefusalCase{"WithoutEcho", false, "\r\nNO DIALTONE\r\n", "NO DIALTONE"},
                      RefusalCase{"WithoutEchoNumeric", false, "7\r", "BUSY"}),
    testing::CaseName());

TEST_F(DiallingTest, VerboseRunsLogTheModemsReplies) {
  line().AnswerTo("ATD", "\r\nBUSY\r\n", seconds(2));
  run.line.logReplies = true;
  DialService(TheCall());
  EXPECT_TRUE(Logged("modem: \"ATDT12027621594\""));
  EXPECT_TRUE(Logged("modem: \"BUSY\""));
}

TEST_F(DiallingTest, RepliesAreNotLoggedWithoutVerbose) {
  line().AnswerTo("ATD", "\r\nBUSY\r\n", seconds(2));
  DialService(TheCall());
  for (const std::string& event : Events()) EXPECT_FALSE(event.starts_with("modem:")) << event;
}

struct ConnectCase {
  const char* name;
  bool echo;
  const char* replies;  // one second before the carrier
};

class ConnectRepliesTest : public DiallingTest,
                           public ::testing::WithParamInterface<ConnectCase> {};

// The lines a modem sends on the way to a call do not end the wait; the
// connect is shown, and the carrier connects the call.
TEST_P(ConnectRepliesTest, LeadToTheConnectedBanner) {
  const ConnectCase& c = GetParam();
  ModemAnsweringTheDial(c.echo, c.replies, seconds(19)).CarrierAfterDial(seconds(20));
  call.timeSetCall = kTrue;
  world.keyboard.Press("x", seconds(200));
  DialService(TheCall());
  EXPECT_TRUE(AnyFrameShows("Connected to US Naval Observatory"));
  EXPECT_FALSE(AnyFrameShows("Unable to Complete Call"));
  EXPECT_FALSE(AnyFrameShows("Modem not Responding"));
  const std::vector<ScreenFrame>& frames = world.display.Recorded();
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const ScreenFrame& f) {
    return TrimRight(RowText(f, 8, 5, 51)) == "CONNECT";
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ConnectRepliesTest,
    ::testing::Values(
        ConnectCase{
            "Verbose", true,
            "\r\nRING\r\n\r\nCARRIER 1200\r\n\r\nPROTOCOL: LAPM\r\n\r\nCONNECT 1200/ARQ\r\n"},
        ConnectCase{"Numeric", true, "2\r10\r"},
        // No echo: nothing comes until the call is up, which is an answer.
        ConnectCase{"WithoutEcho", false, "\r\nCONNECT 1200\r\n"},
        ConnectCase{"WithoutEchoNumeric", false, "5\r"}),
    testing::CaseName());

// The escape on a line without DTR: the modem answers it and ATH.
class EscapeHangUpTest : public DiallingTest {
 protected:
  EscapeHangUpTest() {
    line().WithoutDtr();
    line().CarrierAfterDial(seconds(2));
    line().Write("ATDT1\r");  // the earlier call, still up
    world.time.Advance(seconds(5));
    before = line().Sent();
  }
  std::string SentSince() { return line().Sent().substr(before.size()); }

  std::string before;
};

TEST_F(EscapeHangUpTest, EachStepWaitsForTheModemsAnswer) {
  line().AnswerTo("+++", "\r\nOK\r\n", seconds(1));
  line().AnswerTo("ATH", "\r\nNO CARRIER\r\n", milliseconds(300));
  line().AnswerTo("ATD", "\r\nBUSY\r\n", seconds(1));  // before the carrier would come
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  const std::string expected = "+++ATH\rATDT12027621594\r";
  EXPECT_EQ(SentSince().substr(0, expected.size()), expected);
  EXPECT_TRUE(Logged("Unable to Complete Call: BUSY"));
  EXPECT_FALSE(run.line.serialLine.lineMayBeUp);
}

struct IgnoredCase {
  const char* name;
  bool escapeAnswered;
  const char* sent;  // after the earlier call
};

class IgnoredEscapeTest : public EscapeHangUpTest,
                          public ::testing::WithParamInterface<IgnoredCase> {};

// A modem whose escape is disabled keeps the call: no dial goes into it,
// and the program says the line may still be up.
TEST_P(IgnoredEscapeTest, SaysTheLineMayStillBeUp) {
  if (GetParam().escapeAnswered) line().AnswerTo("+++", "\r\nOK\r\n", seconds(1));
  EXPECT_EQ(DialService(TheCall()), EntryPoint::AfterCall);
  EXPECT_EQ(SentSince(), GetParam().sent);
  const ScreenFrame& refused = FrameShowing("Unable to Complete Call");
  EXPECT_EQ(TrimRight(RowText(refused, 8, 5, 51)), "The line may still be up");
  EXPECT_TRUE(Logged(
      "Unable to Complete Call: the line may still be up: the modem did not answer its escape"));
  EXPECT_TRUE(run.line.serialLine.lineMayBeUp);
  EXPECT_LT(Now(), 5 + 1.2 + 2 * 3.5 + 5.5);
}

INSTANTIATE_TEST_SUITE_P(Modems, IgnoredEscapeTest,
                         ::testing::Values(IgnoredCase{"EscapeUnanswered", false, "+++"},
                                           IgnoredCase{"HangUpUnanswered", true, "+++ATH\r"}),
                         testing::CaseName());

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

struct DialectCase {
  const char* name;
  const char* setUp;
  sim::FaultSet faults;
};

class ModemDialectRunTest : public ::testing::TestWithParam<DialectCase> {};

// Whole unattended runs on the emulated modem set up without echo or with
// numeric result codes: each sets the clock on its first call.
TEST_P(ModemDialectRunTest, SetsTheClockOnTheFirstCall) {
  testing::ProgramRunner runner("A");
  SettingsRecord settings = DefaultSettings();
  settings.setUpString = GetParam().setUp;
  runner.PutSettingsFile(settings);
  runner.World().UseEmulatedModems(GetParam().faults);
  runner.World().display.RecordFrames();
  EXPECT_EQ(runner.RunToEnd(), 0);
  EXPECT_EQ(runner.World().clock.Sets().size(), 1U);
  EXPECT_EQ(runner.World().service->CallsAnswered(), 1);
  EXPECT_FALSE(testing::AnyFrameShows(runner.World().display.Recorded(), "Modem not Responding"));
}

INSTANTIATE_TEST_SUITE_P(SetUps, ModemDialectRunTest,
                         ::testing::Values(DialectCase{"EchoOff", "ATE0F1M1Q0V1S0=0", {}},
                                           DialectCase{"Numeric", "ATE1F1M1Q0V0S0=0", {}},
                                           DialectCase{"EchoOffNumeric", "ATE0F1M1Q0V0S0=0", {}},
                                           DialectCase{"ModemThatNeverEchoes",
                                                       "ATE1F1M1Q0V1S0=0",
                                                       {sim::SimFault::kNoEcho}}),
                         testing::CaseName());

}  // namespace
}  // namespace horodial
