// The built program calling NIST's ACTS on the simulated world without a
// terminal: the clock set from measured marks, from '*' marks when the
// line is not measured, and a list of numbers whose first answers nobody.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "piped_run.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace horodial::e2e {
namespace {

using ::testing::Contains;
using ::testing::StartsWith;

// 15:21:45 UTC on 21 December 2089, the computer 42 s behind, on a
// telephone circuit of 90 ms each way.
std::vector<std::string> ActsRun(std::vector<std::string> more) {
  // After every build date, which the program never sets a clock before.
  std::vector<std::string> arguments = {"--simulate", kFastWorld, "--sim-utc=2089-12-21T15:21:45",
                                        "--sim-clock=2089-12-21T15:21:03", "--sim-line-delay=90,2"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return HorodialCommand(arguments);
}

// Within the 3 ms that the jitter of the measured line leaves.
const auto kSetTo42Seconds =
    Contains(::testing::MatchesRegex("clock stepped by \\+(41\\.99[7-9]|42\\.00[0-3]) s"));

RunLog RunToTheEnd(const std::vector<std::string>& command, int status,
                   Millis deadline = Millis{55000}) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run = RunPiped(command, dir.Path(), deadline);
  EXPECT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(run.exitCode.value_or(-1), status) << run.out << run.err;
  const RunLog log = ReadLog(run.out);
  EXPECT_THAT(log.malformed, ::testing::IsEmpty());
  return log;
}

TEST(ActsCallTest, SetsTheClockAndLogsTheMeasuredDelay) {
  const RunLog log = RunToTheEnd(ActsRun({"--service=nist", "A"}), 0);
  EXPECT_THAT(log.events, Contains("time call: dialling ATDT13034944774"));
  EXPECT_THAT(log.events, Contains("service: NIST ACTS (its time code)"));
  EXPECT_THAT(log.events, Contains(StartsWith("ACTS time code: 84406 89-12-21 15:2")));
  EXPECT_THAT(log.events, kSetTo42Seconds);
  EXPECT_THAT(log.events, Contains(::testing::MatchesRegex(
                              "Line delay measured by the service: (89|9[0-2])\\.[0-9] ms")));
}

TEST(ActsCallTest, WithoutTheMeasurementSetsFromStarMarks) {
  const RunLog log =
      RunToTheEnd(ActsRun({"--service=nist", "--sim-fault=no-line-measure", "A"}), 0);
  EXPECT_THAT(log.events, Contains(StartsWith("ACTS time code: ")));
  // The mark sent 45 ms early arrives 90 ms later: 45 ms behind.
  EXPECT_THAT(log.events, Contains(::testing::MatchesRegex("clock stepped by \\+41\\.95[3-7] s")));
  EXPECT_THAT(log.events, Contains("Line delay assumed by the service: 45.0 ms (not measured)"));
}

struct ListCase {
  const char* name;
  std::vector<std::string> arguments;  // the list and what keeps its first number from the call
  const char* firstDial;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class SlowActsListTest : public ::testing::TestWithParam<ListCase> {};

// A first number that fails (busy, or ringing out its minute) is followed
// by the second before a redial counts.
TEST_P(SlowActsListTest, ListOfNumbersReachesTheSecondWhenTheFirstFails) {
  std::vector<std::string> arguments{"--service=nist"};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  arguments.push_back("A");
  const RunLog log = RunToTheEnd(ActsRun(arguments), 0, Millis{240000});
  const std::vector<std::string>& events = log.events;
  const auto second = std::find(events.begin(), events.end(), "connected to 3034944774");
  ASSERT_NE(second, events.end()) << ::testing::PrintToString(events);
  EXPECT_EQ(events.front(), GetParam().firstDial);
  EXPECT_THAT(std::vector<std::string>(events.begin(), second),
              Contains("time call: dialling ATDT13034944774"));
  EXPECT_THAT(log.events, kSetTo42Seconds);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SlowActsListTest,
    ::testing::Values(ListCase{"FirstBusy",
                               {"--time-line=7621594", "--time-line=3034944774",
                                "--sim-fault=time-line-busy"},
                               "time call: dialling ATDT17621594"},
                      ListCase{"FirstAnswersNobody",
                               {"--time-line=5550000", "--time-line=3034944774"},
                               "time call: dialling ATDT15550000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial::e2e
