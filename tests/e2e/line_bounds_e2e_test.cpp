// What the line may do to a run: a service that announces a date decades
// away moves the clock only when a second call confirms it, or when the
// computer's clock reads before the build date, and a call from the menu
// asks first; a line that streams without a carriage return ends the call
// within its limits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "main_menu_reading.h"
#include "peer_call_run.h"
#include "piped_run.h"
#include "program_run.h"
#include "pty_peer.h"

namespace horodial::e2e {
namespace {

namespace chr = std::chrono;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

constexpr char kDecadesAway[] = "--sim-utc=2090-06-01T12:00:00";
constexpr Millis kOneCall{40000};

// The computer's clock as the host's own, in the form --sim-clock takes.
std::string SimClockNow() {
  const auto now = chr::floor<chr::seconds>(chr::system_clock::now());
  const auto day = chr::floor<chr::days>(now);
  const chr::year_month_day date{day};
  const chr::hh_mm_ss time{now - day};
  char text[40];
  std::snprintf(text, sizeof text, "--sim-clock=%04d-%02u-%02uT%02d:%02d:%02d",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

PipedResult RunHeadless(const std::vector<std::string>& arguments, Millis deadline) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  std::vector<std::string> command{"--simulate", kFastWorld};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunPiped(HorodialCommand(command), dir.Path(), deadline);
}

constexpr char kUsnoHeard[] = "service: USNO (its time-signal line)";

// Unattended: the first call's step is over the limit, so it is not made
// and the log says so; the run calls once more (no R needed) and makes the
// step only because the second call agrees.
// Two calls: a suite of its own with the longer limit.
TEST(SlowLineBoundsTest, DecadesAwayIsSetOnlyOnceASecondCallAgrees) {
  const PipedResult run = RunHeadless({kDecadesAway, SimClockNow(), "A"}, kOneCall * 2);
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 0) << run.err;
  const RunLog log = ReadLog(run.out);
  const std::string step = R"(a step of \+[0-9]{10}\.[0-9]{3} s, more than the 1000 s allowed)";
  EXPECT_THAT(log.events,
              ElementsAre("time call: dialling ATDT12027621594", "connected", kUsnoHeard,
                          HasSubstr("time-signal line: "),
                          MatchesRegex("clock not set: " + step + "; calling again to confirm it"),
                          "time call: dialling ATDT12027621594", "connected", kUsnoHeard,
                          HasSubstr("time-signal line: "),
                          MatchesRegex(step + ": taken, a second call agreed"),
                          MatchesRegex(R"(clock stepped by \+[0-9]{10}\.[0-9]{3} s)")))
      << run.out;
}

// A computer clock that reads before the build date has lost its time: the
// first call sets it.
TEST(LineBoundsTest, DecadesAwayIsSetAtOnceWhenTheClockReadsBeforeTheBuild) {
  const PipedResult run =
      RunHeadless({kDecadesAway, "--sim-clock=2001-01-01T00:00:00", "A"}, kOneCall);
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 0) << run.err;
  const RunLog log = ReadLog(run.out);
  EXPECT_THAT(log.events, Contains(HasSubstr("taken, the computer's clock read before the build "
                                             "date")))
      << run.out;
  EXPECT_THAT(log.events, Contains(HasSubstr("clock stepped by +2821694400.000 s")));
  EXPECT_THAT(log.events, Not(Contains(HasSubstr("calling again"))));
}

// A call from the menu shows the report with the question on the row
// below it; any key but Y leaves the clock.
TEST(LineBoundsTest, OnATerminalTheStepIsAskedAndRefused) {
  ProgramRun run({kDecadesAway, SimClockNow()});
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kStartTimeout * 2)) << pty.ScreenText();
  pty.Type("a");
  ASSERT_TRUE(pty.WaitUntil([&] { return pty.ScreenContains("Step the clock by +"); }, kOneCall))
      << pty.ScreenText();
  int question = 0;
  for (int row = 1; row <= 25; ++row) {
    if (pty.RowText(row).find("Step the clock by +") != std::string::npos) question = row;
  }
  EXPECT_THAT(pty.RowText(question - 1), HasSubstr("Computer date set to: 06-01-2090"));
  EXPECT_THAT(pty.RowText(question), HasSubstr("Y sets it, any other key leaves it"));
  EXPECT_FALSE(pty.ScreenContains("Clock moved by:"));
  pty.Type("n");
  ASSERT_TRUE(pty.WaitUntil([&] { return pty.ScreenContains("Press any key to continue"); },
                            kReactTimeout * 3))
      << pty.ScreenText();
  EXPECT_TRUE(pty.ScreenContains("Clock not set")) << pty.ScreenText();
  EXPECT_FALSE(pty.ScreenContains("Clock moved by:")) << pty.ScreenText();
}

// A far end that sends characters without ever a line end, and never
// hangs up: the time call gives up 20 s after it began plus one read's
// 30 s, and the run ends.
TEST(SlowLineBoundsTest, AStreamWithoutLineEndsEndsTheCallWithinItsLimits) {
  pty_peer::PeerProfile profile;
  profile.faults.Add(sim::SimFault::kEndlessLine);
  pty_peer::PtyPeer peer(profile);
  const PeerCallResult result = RunAgainstPeer(peer, "", {"--max-calls=1", "R"}, Millis{90000});
  ASSERT_TRUE(result.run.exitCode.has_value()) << "did not end; out:\n" << result.run.out;
  EXPECT_EQ(*result.run.exitCode, 1) << result.run.err;
  const auto connected = FindEvent(result.events, "connected");
  const auto failed = FindEvent(result.events, "Time Signal NOT Received");
  ASSERT_TRUE(connected && failed) << result.run.out;
  EXPECT_GE(failed->at - connected->at, chr::seconds(45)) << result.run.out;
  EXPECT_LE(failed->at - connected->at, chr::seconds(52));
  EXPECT_TRUE(FindEvent(result.events, "gave up after 1 calls")) << result.run.out;
}

}  // namespace
}  // namespace horodial::e2e
