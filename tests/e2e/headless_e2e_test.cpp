// Runs without a terminal: what reaches standard output and error, and the
// exit status.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <sstream>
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
  const PipedResult run =
      RunPiped(HorodialCommand({"--simulate", kFastWorld, "A"}), dir.Path(), Millis{10000});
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
  const PipedResult run =
      RunPiped(HorodialCommand({"--simulate", kFastWorld, "--sim-fault=silent-modem", "A"}),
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

struct SpeedCase {
  const char* name;
  std::vector<std::string> speed;  // the option, none for real time
  // How far the step may be from the world's 42 s. At speed the world's
  // time stands still while the program works, so the step is exact; at
  // real time the two clocks the mark's arrival is read from move while
  // they are read, which the program keeps well under a millisecond.
  double toleranceSeconds;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class HeadlessSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

// The world at real time and at speed: the same call, the same step of the
// clock, so the instant set is the same.
TEST_P(HeadlessSpeedTest, UnattendedRunLogsItsCallAndTheStep) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  std::vector<std::string> command = kWorkedWorld;
  command.insert(command.begin(), GetParam().speed.begin(), GetParam().speed.end());
  const PipedResult run = RunPiped(HorodialCommand(command), dir.Path(), Millis{30000});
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
  std::smatch step;
  ASSERT_TRUE(std::regex_match(events[4], step, std::regex(R"(clock stepped by \+(\d+\.\d{3}) s)")))
      << events[4];
  EXPECT_NEAR(std::stod(step[1]), 42.0, GetParam().toleranceSeconds + 1e-9) << events[4];
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Speeds, HeadlessSpeedTest,
                         ::testing::Values(SpeedCase{"RealTime", {}, 0.001},
                                           SpeedCase{"Fast", {kFastWorld}, 0.0},
                                           SpeedCase{"Fastest", {"--sim-speed=1000"}, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --verbose adds the screen's rows; -C runs in the named folder, whose
// settings file is the one used (one run for both: each is a whole call).
TEST(HeadlessTest, VerboseRunInAnotherFolderReportsTheScreensRows) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  ScratchDir elsewhere;
  std::vector<std::string> command = kWorkedWorld;
  command.insert(command.begin(), {"--verbose", kFastWorld, "-C", dir.Path()});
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

// The stamp of each line of the log, in seconds since 1970.
std::vector<double> LogStamps(const std::string& out) {
  static const std::regex kStamp(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2}\.\d{3})Z .*)");
  std::vector<double> stamps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch f;
    if (!std::regex_match(line, f, kStamp)) continue;
    namespace chr = std::chrono;
    const chr::sys_days day{chr::year{std::stoi(f[1])} / std::stoi(f[2]) / std::stoi(f[3])};
    stamps.push_back(chr::duration<double>(day.time_since_epoch()).count() +
                     std::stoi(f[4]) * 3600.0 + std::stoi(f[5]) * 60.0 + std::stod(f[6]));
  }
  return stamps;
}

// A dead line: the service answers and stays silent, each call ends after
// about 40 s of the world without a time signal, and the run ends after
// the calls it is allowed, though R would allow redials. The log is
// stamped in the world's seconds: each call takes its length there.
TEST(HeadlessTest, DeadLineEndsTheRunAfterMaxCalls) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run =
      RunPiped(HorodialCommand({"--simulate", kFastWorld, "--sim-fault=silent-service",
                                "--max-calls=3", "A", "R"}),
               dir.Path(), Millis{30000});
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
  const std::vector<double> stamps = LogStamps(run.out);
  ASSERT_EQ(stamps.size(), calls.size()) << run.out;
  for (std::size_t call = 0; call < 3; ++call) {
    // The dial's 7 s to the carrier, then 30 s without a time signal.
    EXPECT_NEAR(stamps[3 * call + 1] - stamps[3 * call], 7.2, 0.5) << run.out;
    EXPECT_NEAR(stamps[3 * call + 2] - stamps[3 * call + 1], 29.9, 0.5) << run.out;
  }
}

}  // namespace
}  // namespace horodial::e2e
