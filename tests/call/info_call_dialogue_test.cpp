// The information call: the service's request, the identification, the
// acknowledgement and the hand-over to the terminal; and its failures.

#include "call/info_call_dialogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/sim/sim_world.h"
#include "support/call_pieces.h"
#include "support/call_setup.h"
#include "support/line_pieces.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

using std::chrono::seconds;

using Arrivals = std::vector<std::pair<Delay, std::string>>;

struct InfoCase {
  const char* name;
  Arrivals arrivals;
  std::optional<Delay> escAt;
  EntryPoint next;
  const char* shown;  // the failure's message, or a line left for the terminal
  bool identified;    // the identification went out
  bool lineOpen;
};

class InfoCallTest : public ::testing::TestWithParam<InfoCase>, protected testing::CallPieces {
 protected:
  InfoCallTest() {
    testing::SetUpForCall(run, world.scriptedSerial);
    run.console.screen.SetWindow(2, 24);
    run.console.SetColour(run.console.colours.normalColour);
    world.display.RecordFrames();
  }

  // On a frame shown so far, or on the screen as it stands now.
  bool AnyFrameShows(std::string_view text) {
    return testing::AnyFrameShows(world.display.Recorded(), text) ||
           testing::ScreenShows(run.console.screen.Frame(), text);
  }
};

TEST_P(InfoCallTest, EndsAsTheServiceAnswers) {
  const InfoCase& c = GetParam();
  for (const auto& [at, bytes] : c.arrivals) world.scriptedSerial.Arrive(bytes, at);
  if (c.escAt) world.keyboard.Press("\x1B", *c.escAt);
  world.keyboard.Press("k", seconds(300));  // for "Disconnected - Press any key"
  EXPECT_EQ(InfoCallDialogue(TheCall()), c.next);
  EXPECT_TRUE(AnyFrameShows(c.shown)) << c.shown;
  // The identification: the start-up identString, one blank, and its CR.
  EXPECT_EQ(world.scriptedSerial.Sent().starts_with(" \r"), c.identified);
  EXPECT_EQ(world.scriptedSerial.IsOpen(), c.lineOpen);
  if (c.next == EntryPoint::ManualTerminal) {
    // Handed over as it stands: the dialogue's text stays on the screen.
    EXPECT_TRUE(testing::ScreenShows(run.console.screen.Frame(), c.shown));
    EXPECT_EQ(world.scriptedSerial.Sent(), " \r");
  }
}

const Arrivals kSignOn = {{seconds(1), "\r\nINFORMATION LINE\r\n"},
                          {seconds(3), "PLS IDENTIFY\r\n"}};

Arrivals SignOnThen(const Arrivals& more) {
  Arrivals all = kSignOn;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Services, InfoCallTest,
    ::testing::Values(
        InfoCase{"HelloAndAsterisk",
                 SignOnThen({{seconds(4), " \r\n"}, {seconds(5), "HELLO\r\nACKNOWLEDGED *\r\n"}}),
                 std::nullopt, EntryPoint::ManualTerminal, "ACKNOWLEDGED *", true, true},
        InfoCase{"AnyWholeLineWithoutHello",
                 SignOnThen({{seconds(4), " \r\n"}, {seconds(5), "WELCOME\r\n"}}), std::nullopt,
                 EntryPoint::ManualTerminal, "WELCOME", true, true},
        InfoCase{"PromptAnywhereInALine",
                 {{seconds(1), "WELCOME - PLS IDENTIFY NOW\r\n"},
                  {seconds(2), " \r\n"},
                  {seconds(3), "HELLO *\r\n"}},
                 std::nullopt,
                 EntryPoint::ManualTerminal,
                 "WELCOME - PLS IDENTIFY NOW",
                 true,
                 true},
        // Nothing at all for 30 seconds is a missing sign-on, not a stop by the user.
        InfoCase{"SilentServiceIsNoSignOn",
                 {},
                 std::nullopt,
                 EntryPoint::AfterCall,
                 "Sign-on message not received",
                 false,
                 true},
        InfoCase{"SignOnWithoutPromptEndsAfterTwentySeconds",
                 {{seconds(1), "A\r\n"},
                  {seconds(8), "B\r\n"},
                  {seconds(15), "C\r\n"},
                  {seconds(22), "D\r\n"},
                  {seconds(29), "PLS IDENTIFY\r\n"}},
                 std::nullopt,
                 EntryPoint::AfterCall,
                 "Sign-on message not received",
                 false,
                 true},
        InfoCase{"EscInTheSignOnStopsTheCall",
                 {{seconds(1), "\r\nINFORMATION LINE\r\n"}},
                 seconds(5),
                 EntryPoint::AfterCall,
                 "Stopped by User",
                 false,
                 false},
        InfoCase{"NoLineAfterTheIdentification", kSignOn, std::nullopt, EntryPoint::AfterCall,
                 "ID Acknowledgment not received", true, true},
        // Esc in the acknowledgement counts as a read without a line.
        InfoCase{"EscInTheAcknowledgementIsNoLine", SignOnThen({{seconds(4), " \r\n"}}), seconds(6),
                 EntryPoint::AfterCall, "ID Acknowledgment not received", true, true}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

TEST_F(InfoCallTest, SilentServiceFailsAfterOneRead) {
  world.keyboard.Press("k", seconds(300));
  InfoCallDialogue(TheCall());
  EXPECT_FALSE(AnyFrameShows("Stopped by User"));
  // The end-of-transmission line of a failed call; no redials taken away.
  EXPECT_EQ(world.scriptedSerial.Sent(), "\x04\r");
}

// From the menu through the simulated service into the terminal and out
// through the save.
TEST(InfoCallRun, IdentifiesThenCapturesInTheTerminalAndSaves) {
  testing::ProgramRunner runner;
  SettingsRecord settings = DefaultSettings();
  settings.identString = "NAVY FAN";
  runner.PutSettingsFile(settings);
  sim::SimWorld& world = runner.World();
  world.UseEmulatedModems();
  ASSERT_TRUE(runner.RunUntilText(" to exit program"));
  runner.Press("G");
  ASSERT_TRUE(runner.RunUntilText(" <Esc> to Close Terminal "));
  const ScreenFrame& entered = runner.Screen();
  EXPECT_EQ(testing::RowText(entered, 25, 26, 43), " <Alt-C>apture On ");
  EXPECT_TRUE(testing::ScreenShows(entered, "Connected to US Naval Observatory"));
  EXPECT_TRUE(testing::ScreenShows(entered, "PLS IDENTIFY"));
  EXPECT_TRUE(testing::ScreenShows(entered, "HELLO NAVY FAN"));
  ASSERT_TRUE(runner.RunUntilText("SEND CONTROL-D TO HANG UP."));
  runner.Press("H");
  runner.Press("I");
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntil(
      [](const ScreenFrame& f) { return testing::ScreenShows(f, "HI") && f.cursorColumn == 1; }));
  runner.Press("\x1B");
  ASSERT_TRUE(runner.RunUntilText(" Save Capture Buffer to Disk ? (Y/N) "));
  runner.Press("y");
  ASSERT_TRUE(runner.RunUntilText(" Captured data saved in 'usnocap1.txt' "));
  const std::optional<std::string> file = world.files.Contents("usnocap1.txt");
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->starts_with("Recorded - ")) << *file;
  EXPECT_NE(file->find("\r\nSEND CONTROL-D TO HANG UP.\r\nHI\r\n"), std::string::npos) << *file;
  EXPECT_EQ(file->find("ACKNOWLEDGED"), std::string::npos);  // read by the dialogue
  ASSERT_TRUE(runner.RunUntilText(" to exit program"));
}

}  // namespace
}  // namespace horodial
