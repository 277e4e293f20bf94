// The error trap's dispatch and what the failable-unit helper does with
// each answer.

#include "errors/error_trap.h"

#include <gtest/gtest.h>

#include "modem/serial_line.h"
#include "platform/sim/sim_world.h"
#include "settings/settings_file_format.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using testing::RowText;

using testing::TrimRight;

// Calls the trap directly on a simulated world. The trap counts as installed here, since without
// that each failure would end the run, and the colours 14 on 4 let a test tell a screen drawn in
// the current colours from one that sets its own.
class ErrorTrapTest : public ::testing::Test {
 protected:
  ErrorTrapTest() : platform(world.platform()), run(platform) {
    run.console.colours = ColourDisplayScheme();
    run.trap.installed = true;
    run.console.screen.SetColour(14, 4);
  }

  // The trap chooses its rule by failure number and by the step the console is at, so the step
  // must be set before the call.
  TrapAnswer Answer(FailureNumber number, StepNumber step) {
    run.console.step = step;
    return HandleFailure(run, Failure{number, {}});
  }

  // The status the run ended with, or -1 if the failure did not end it.
  int EndStatus(FailureNumber number, StepNumber step) {
    // The fatal report waits for a key and ignores those typed too early. This one comes five
    // seconds from now, so the report can end.
    world.keyboard.Press("x", world.time.Now() + std::chrono::seconds(5));
    try {
      Answer(number, step);
    } catch (const ProgramEnd& end) {
      return end.exitStatus;
    }
    return -1;
  }

  // Members are built in the order declared: the platform is made from the world, and the run from
  // the platform. Another order would use one before it exists.
  sim::SimWorld world;
  Platform platform;
  testing::LinePieces run;
};

TEST_F(ErrorTrapTest, RulesThatGoOnOrContinueElsewhere) {
  world.files.Put(kSettingsFileName, "\"short\"\r\n");
  struct Case {
    FailureNumber number;
    StepNumber step;
    TrapAction action;
    EntryPoint point;
  };
  // The same number can lead to different places: 53 goes to the missing-settings screen at step
  // 100 and to the editor's headings at 4000. For GoOnAfter the entry point is a filler and is not
  // compared.
  const Case cases[] = {
      {53, 100, TrapAction::ContinueAt, EntryPoint::MissingSettingsScreen},
      {58, 100, TrapAction::GoOnAfter, EntryPoint::EndProgram},
      {53, 4000, TrapAction::ContinueAt, EntryPoint::SettingsEditorHeadings},
      {55, 150, TrapAction::GoOnAfter, EntryPoint::EndProgram},
      {62, 4000, TrapAction::ContinueAt, EntryPoint::MissingSettingsScreen},
  };
  for (const Case& c : cases) {
    const TrapAnswer answer = Answer(c.number, c.step);
    EXPECT_EQ(answer.action, c.action) << c.number << "@" << c.step;
    if (c.action == TrapAction::ContinueAt) {
      EXPECT_EQ(answer.point, c.point) << c.number;
    }
  }
  // Rule 62 at 4000 deleted the short file.
  EXPECT_EQ(world.files.Contents(kSettingsFileName), std::nullopt);
  // An answer that does not end the run leaves the trap ready for the next failure.
  EXPECT_TRUE(run.trap.installed);
  EXPECT_FALSE(run.trap.handling);
}

TEST_F(ErrorTrapTest, RulesTiedToAStepDoNotMatchAtOthers) {
  // Each number has a rule in the table above, but at another step. Here it falls through to the
  // generic message and ends the run.
  for (const auto& [number, step] : {std::pair{53, 150}, {58, 4000}, {55, 100}, {62, 100}}) {
    // A new set for each pair, because a failure that ends the run also uninstalls the trap and
    // leaves its text on the screen.
    testing::LinePieces fresh(platform);
    fresh.trap.installed = true;
    fresh.console.step = static_cast<StepNumber>(step);
    world.keyboard.Press("x", world.time.Now() + std::chrono::seconds(5));
    EXPECT_THROW(HandleFailure(fresh, Failure{static_cast<FailureNumber>(number), {}}), ProgramEnd)
        << number << "@" << step;
    EXPECT_TRUE(testing::ScreenShows(fresh.console.screen.Frame(),
                                     "Error  " + std::to_string(number) + "  occured"));
  }
}

TEST_F(ErrorTrapTest, DeviceFailuresAreRetriedUntilTheFourthOfTheRun) {
  // Different device failures at different steps share one count: 68, 24 and 25 use up the three
  // retries, so the next one ends the run whichever it is.
  EXPECT_EQ(Answer(68, 150).action, TrapAction::Retry);
  EXPECT_EQ(Answer(24, 150).action, TrapAction::Retry);
  EXPECT_EQ(Answer(25, 4000).action, TrapAction::Retry);
  EXPECT_EQ(run.trap.deviceErrorCount, 3);
  const std::uint32_t bells = run.console.screen.Frame().bellCount;
  EXPECT_EQ(EndStatus(24, 150), 1);
  const ScreenFrame& frame = run.console.screen.Frame();
  // 29 blanks put the text at column 30, the cell looked at below.
  EXPECT_EQ(TrimRight(RowText(frame, 12)), std::string(29, ' ') + "MODEM NOT RESPONDING");
  EXPECT_EQ(TrimRight(RowText(frame, 14)),
            std::string(22, ' ') + "Check Modem, Then Re-start HORODIAL");
  EXPECT_EQ(frame.At(12, 30), (Cell{'M', 7, 0}));
  // Even an empty corner has gone from 14 on 4 to 7 on 0, so the screen was cleared in its own
  // colours.
  EXPECT_EQ(frame.At(1, 1), (Cell{' ', 7, 0}));
  EXPECT_GT(frame.bellCount, bells);
  EXPECT_TRUE(testing::ScreenShows(frame, "Device timeout in line 150 "));
  EXPECT_FALSE(run.trap.installed);
}

TEST_F(ErrorTrapTest, RetryRunsTheUnitAgainAndGoOnSkipsItsRest) {
  int runs = 0;
  RunFailable(run, [&] {
    // Fails on runs one and two and succeeds on the third, which stays within the three retries
    // allowed.
    if (++runs < 3) RaiseFailure(failure::kDeviceUnavailable);
  });
  EXPECT_EQ(runs, 3);
  // The rules for both file failures below are tied to a step, so they need step 100 to match.
  run.console.step = 100;
  bool rest = false;
  RunFailable(run, [&] {
    // Raising leaves the unit by an exception. RunFailable then returns normally, without coming
    // back for the rest of it.
    RaiseFailure(failure::kFileAlreadyExists);
    rest = true;
  });
  EXPECT_FALSE(rest);
  run.console.step = 100;
  try {
    // A jump to another entry point leaves RunFailable as an exception, so the line after this one
    // must not be reached.
    RunFailable(run, [] { RaiseFailure(failure::kFileNotFound); });
    ADD_FAILURE() << "no jump";
  } catch (const ContinueAt& jump) {
    EXPECT_EQ(jump.point, EntryPoint::MissingSettingsScreen);
  }
}

TEST_F(ErrorTrapTest, SilentModemAtDialShowsItsScreenInTheCurrentColours) {
  // The key comes after seven seconds, and the clock checked below shows that the screen really
  // waited for it.
  world.keyboard.Press("q", std::chrono::seconds(7));
  const TrapAnswer answer = Answer(100, 150);
  EXPECT_EQ(answer.action, TrapAction::ContinueAt);
  EXPECT_EQ(answer.point, EntryPoint::AfterCall);
  EXPECT_EQ(run.console.lastKey, "q");
  EXPECT_GE(world.time.Now(), std::chrono::seconds(7));
  const ScreenFrame& frame = run.console.screen.Frame();
  EXPECT_EQ(TrimRight(RowText(frame, 10)), std::string(29, ' ') + "Modem not Responding");
  EXPECT_EQ(TrimRight(RowText(frame, 12)), std::string(26, ' ') + "Check Modem then Try Again");
  EXPECT_EQ(TrimRight(RowText(frame, 14)), std::string(28, ' ') + "Press any key to Resume");
  // Still 14 on 4, unlike the fatal modem screen, which changes to 7 on 0.
  EXPECT_EQ(frame.At(10, 30), (Cell{'M', 14, 4}));
  EXPECT_EQ(frame.bellCount, 1U);
  EXPECT_TRUE(run.trap.installed);
}

// An unattended run must not wait for someone who is not there: the
// screen goes on by itself after a minute; an attended one waits.
TEST_F(ErrorTrapTest, SilentModemAtDialGoesOnAloneInAnUnattendedRun) {
  run.console.mode.autoMode = kTrue;
  const TrapAnswer answer = Answer(100, 150);
  EXPECT_EQ(answer.point, EntryPoint::AfterCall);
  // No key was pressed, so an empty last key shows that time ran out.
  EXPECT_EQ(run.console.lastKey, "");
  // The bounds leave a little room around 60 seconds, since the wait need not end exactly on the
  // minute.
  EXPECT_GE(world.time.Now(), std::chrono::milliseconds(59'500));
  EXPECT_LE(world.time.Now(), std::chrono::milliseconds(60'600));
}

TEST_F(ErrorTrapTest, FailureWhileHandlingAnotherEndsThroughTheFatalReport) {
  // Rule 62 deletes the settings file; with none there the deletion fails.
  EXPECT_EQ(EndStatus(62, 4000), 1);
  const std::string text = testing::ScreenText(run.console.screen.Frame());
  // The report names the second failure, the deletion, at the step of the first. The generic
  // message is absent, since a failure inside the trap goes straight to the report.
  EXPECT_NE(text.find("File not found in line 4000 "), std::string::npos);
  EXPECT_EQ(text.find("occured"), std::string::npos);
}

TEST_F(ErrorTrapTest, BeforeInstallingEveryFailureEndsTheRun) {
  run.trap.installed = false;
  // With the trap installed, 53 at step 100 would go on to the missing-settings screen.
  EXPECT_EQ(EndStatus(53, 100), 1);
  EXPECT_TRUE(testing::ScreenShows(run.console.screen.Frame(), "File not found in line 100 "));
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

class LineRulesTest : public ErrorTrapTest {
 protected:
  // The specification used for reopening names COM2, so a test can tell a line reopened by the
  // trap from one it opened itself on COM1.
  LineRulesTest() { run.line.serialLine.portSpec = "COM2:" + std::string(kPortOptions); }
  sim::ScriptedSerialPort& line() { return world.scriptedSerial; }
};

TEST_F(LineRulesTest, ReceiveErrorResetsTheModemAndGoesOn) {
  line().Open(2);
  EXPECT_EQ(Answer(57, 4000).action, TrapAction::GoOnAfter);
  // The reset goes out on the open line before the trap answers.
  EXPECT_EQ(line().Sent(), "ATZ\r");
}

TEST_F(LineRulesTest, ReceiveErrorOnAClosedLineEndsThroughTheFatalReport) {
  // The reset cannot be sent on a closed line. That second failure, raised inside the trap, is the
  // one reported in place of 57.
  EXPECT_EQ(EndStatus(57, 4000), 1);
  EXPECT_TRUE(
      testing::ScreenShows(run.console.screen.Frame(), "Bad file name or number in line 4000 "));
}

TEST_F(LineRulesTest, ClosedLineIsReopenedWithTheLastSpecification) {
  line().Open(1);
  EXPECT_EQ(Answer(52, 150).action, TrapAction::Retry);
  // Opened on 1 by the test and on 2 by the trap, so the port comes from the stored specification.
  // The count of 2 includes the test's own opening.
  EXPECT_EQ(line().OpenPort(), 2);
  EXPECT_EQ(line().OpenCount(), 2);
}

TEST_F(LineRulesTest, ReopeningAnAbsentPortEndsThroughTheFatalReport) {
  line().SetPresent(2, false);
  EXPECT_EQ(EndStatus(52, 150), 1);
  EXPECT_TRUE(testing::ScreenShows(run.console.screen.Frame(), "Device unavailable in line 150 "));
  // The failed reopening is itself a device failure, but as it happens inside the trap it is
  // neither counted nor retried.
  EXPECT_EQ(run.trap.deviceErrorCount, 0);
}

TEST_F(LineRulesTest, DeviceFailureClosesTheLine) {
  line().Open(2);
  EXPECT_EQ(Answer(25, 150).action, TrapAction::Retry);
  // The line is closed before the retry, so the unit that runs again has to open it anew.
  EXPECT_FALSE(line().IsOpen());
}

}  // namespace
}  // namespace horodial
