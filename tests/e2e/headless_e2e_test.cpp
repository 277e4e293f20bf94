// Runs without a terminal: what reaches standard output and error, and the
// exit status.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "piped_run.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace horodial::e2e {

namespace {

// Nobody can make the file without a terminal: the run ends at once with a
// status of its own, naming every place looked at, in order.
TEST(HeadlessTest, MissingSettingsFileEndsWithAMessageInsteadOfWaiting) {
  ScratchDir dir;
  const PipedResult run = RunPiped(HorodialCommand({"--simulate", "A"}), dir.Path(), Millis{10000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 6);
  const std::string places = "looked for HD340.DAT, " + dir.Path() + "/" + kConfigHomeFolder +
                             "/horodial/HD340.DAT, " + dir.Path() + "/" + kSystemFolder +
                             "/HD340.DAT;";
  EXPECT_NE(run.err.find("no settings file: " + places), std::string::npos) << run.err;
  const RunLog log = ReadLog(run.out);
  EXPECT_THAT(log.events, ::testing::Contains(::testing::HasSubstr(places))) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);  // plain lines, no escape sequences
  EXPECT_EQ(run.out.find("\u2554"), std::string::npos) << run.out;  // no block art
}

// Whether the text holds a box-drawing, block or geometric character
// (U+2500-U+25FF, UTF-8 E2 94 80 to E2 97 BF): the screens' drawing.
bool HasDrawing(const std::string& text) {
  for (const char* lead : {"\xE2\x94", "\xE2\x95", "\xE2\x96", "\xE2\x97"}) {
    if (text.find(lead) != std::string::npos) return true;
  }
  return false;
}

TEST(HeadlessTest, VerboseLeavesTheTitleAndTheDrawingOut) {
  ScratchDir dir;
  const PipedResult run =
      RunPiped(HorodialCommand({"--simulate", "--verbose", "A"}), dir.Path(), Millis{10000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_FALSE(HasDrawing(run.out)) << run.out;
  EXPECT_EQ(run.out.find("3.41"), std::string::npos) << run.out;  // the title's version row
}

TEST(HeadlessTest, SilentModemEndsOnTheFatalReportWithAMessage) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run = RunPiped(HorodialCommand({"--simulate", "--sim-fault=silent-modem", "A"}),
                                   dir.Path(), Millis{20000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 1);
  EXPECT_NE(run.out.find("Device timeout in line 150"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("MODEM NOT RESPONDING"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace horodial::e2e

namespace horodial::e2e {
namespace {

// 02:30:40 UTC on 5 July 2089 is 22:30:40 on 4 July in Eastern Daylight
// Time; the simulated computer starts at 22:29:58. (A date after every
// build date: an earlier one the program would never use.)
const std::vector<std::string> kWorkedWorld = {"--simulate", "--sim-utc=2089-07-05T02:30:40",
                                               "--sim-clock=2089-07-05T02:29:58", "A"};

TEST(HeadlessTest, UnattendedRunLogsItsCallAndTheStep) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run = RunPiped(HorodialCommand(kWorkedWorld), dir.Path(), Millis{30000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const RunLog log = ReadLog(run.out);
  EXPECT_THAT(log.malformed, ::testing::IsEmpty());
  const std::vector<std::string>& events = log.events;
  ASSERT_EQ(events.size(), 5U) << run.out;
  EXPECT_EQ(events[0], "time call: dialling ATDT12027621594");
  EXPECT_EQ(events[1], "connected");
  EXPECT_EQ(events[2], "service: USNO (its time-signal line)");
  // The line of a second a little after 02:30:40 UTC on 5 July 2089: the
  // last of the marks whose median set the clock.
  EXPECT_TRUE(std::regex_match(
      events[3], std::regex(R"(time-signal line: 84237 186 (0230[4-5]\d|02310\d) UTC)")))
      << events[3];
  EXPECT_EQ(events[4], "clock stepped by +42.000 s");
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

// --verbose adds the screen's rows; -C runs in the named folder, whose
// settings file is the one used (one run for both: each takes 18 s).
TEST(HeadlessTest, VerboseRunInAnotherFolderReportsTheScreensRows) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  ScratchDir elsewhere;
  std::vector<std::string> command = kWorkedWorld;
  command.insert(command.begin(), {"--verbose", "-C", dir.Path()});
  const PipedResult run = RunPiped(HorodialCommand(command), elsewhere.Path(), Millis{30000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(" clock stepped by +42.000 s\n"), std::string::npos) << run.out;
  for (const char* line :
       {"\nComputer time was:       22:30:", "\nAdjusted USNO time is:   22:3",
        "\nDays & Dates Adjusted to Local Time\n", "\nModified Julian Date is: 84236\n",
        "\nDay of this year is:     185\n", "\nComputer Date was:    07-04-2089\n",
        "\nAdjusted USN Date is: 07-04-2089\n", "\nComputer date set to: 07-04-2089\n",
        "\nClock moved by:          +42.000 s\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nout:\n" << run.out;
  }
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_FALSE(HasDrawing(run.out)) << run.out;
  EXPECT_EQ(run.out.find("3.41"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace horodial::e2e

namespace horodial::e2e {
namespace {

// A dead line: the service answers and stays silent, each call ends after
// about 40 s without a time signal, and the run ends after the calls it is
// allowed, though R would allow redials. Suites named Slow* get the longer
// ctest limit.
TEST(SlowHeadlessTest, DeadLineEndsTheRunAfterMaxCalls) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run = RunPiped(
      HorodialCommand({"--simulate", "--sim-fault=silent-service", "--max-calls=3", "A", "R"}),
      dir.Path(), Millis{200000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 1) << run.err;
  constexpr char kGaveUp[] = "gave up after 3 calls that did not set the clock (--max-calls)";
  EXPECT_EQ(run.err, "horodial: " + std::string(kGaveUp) + "\n");
  const RunLog log = ReadLog(run.out);
  EXPECT_THAT(log.malformed, ::testing::IsEmpty());
  std::vector<std::string> calls;
  for (int call = 0; call < 3; ++call) {
    calls.insert(calls.end(),
                 {"time call: dialling ATDT12027621594", "connected", "Time Signal NOT Received"});
  }
  calls.push_back(kGaveUp);
  EXPECT_EQ(log.events, calls) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace horodial::e2e
