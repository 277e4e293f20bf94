// An unattended run beside a kernel that keeps the clock: the simulated
// machine's kernel stands in for the real one, so no test depends on how
// this machine's clock is kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "piped_run.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace horodial::e2e {
namespace {

// One simulated kernel and how the run must end. The arguments go between the simulation options
// and the closing "A", and the logged text is matched as a substring, so part of a message is
// enough.
struct KernelCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// object's raw bytes.
void PrintTo(const KernelCase& c, std::ostream* out) { *out << c.name; }

class ClockNeedRunTest : public ::testing::TestWithParam<KernelCase> {};

TEST_P(ClockNeedRunTest, EndsBeforeDiallingWithItsReason) {
  const KernelCase& c = GetParam();
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  std::vector<std::string> arguments{"--simulate", kFastWorld};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  arguments.push_back("A");
  const PipedResult run = RunPiped(HorodialCommand(arguments), dir.Path(), Millis{15000});
  // An assertion and not an expectation, because the next line dereferences the exit code.
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, c.status) << run.out << run.err;
  const RunLog log = ReadLog(run.out);
  // One pass makes two checks: at least one event must carry the reason, and no event may mention
  // dialling, so giving the reason after a call has begun still fails.
  bool said = false;
  for (const std::string& event : log.events) {
    said = said || event.find(c.logged) != std::string::npos;
    EXPECT_EQ(event.find("dialling"), std::string::npos) << event;
  }
  EXPECT_TRUE(said) << run.out;
}

// A synchronised clock under --if-unsynced is a success with status 0; the other two kernels run
// without that option and must end with 7.
INSTANTIATE_TEST_SUITE_P(
    Kernels, ClockNeedRunTest,
    ::testing::Values(
        KernelCase{"SynchronisedNeedsNoCall",
                   {"--sim-kernel=synced", "--if-unsynced"},
                   0,
                   "no call needed: the kernel's clock is synchronised"},
        KernelCase{"PllOnIsNotStepped", {"--sim-kernel=pll"}, 7, "phase-locked loop keeps it"},
        KernelCase{"DaemonIsNotFought", {"--sim-kernel=daemon"}, 7, "chronyd keeps it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unsynchronised, the call is made and sets the clock.
TEST(ClockNeedRunTest, UnsynchronisedCallsAndSets) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  // The deadline is 40 s against 15 s above, since this run goes through a whole call.
  const PipedResult run = RunPiped(
      HorodialCommand({"--simulate", kFastWorld, "--sim-kernel=unsynced", "--if-unsynced", "A"}),
      dir.Path(), Millis{40000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_EQ(*run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("clock stepped by"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace horodial::e2e
