// An unattended run asks the kernel first: no call when --if-unsynced finds
// the clock synchronised, no step of a clock another program keeps unless
// --force, and otherwise the call as before.

#include "app/clock_need.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/case_name.h"
#include "support/program_runner.h"

namespace horodial {
namespace {

// The error is given in whole milliseconds, the unit the message prints.
ClockDiscipline Kernel(bool synchronised, int maxErrorMs, bool pll, std::string daemon = "") {
  return ClockDiscipline{synchronised, std::chrono::milliseconds(maxErrorMs), pll,
                         std::move(daemon)};
}

struct NeedCase {
  const char* name;
  std::optional<ClockDiscipline> kernel;  // none: the program's own clock
  bool ifUnsynced;
  bool query;
  bool force;
  bool dials;
  int status;           // when it does not dial
  const char* message;  // a part of what it says then
};

class ClockNeedTest : public ::testing::TestWithParam<NeedCase> {};

TEST_P(ClockNeedTest, DialsOnlyWhenTheClockNeedsAndMayTakeACall) {
  const NeedCase& c = GetParam();
  testing::ProgramRunner runner("A");
  runner.PutDefaultSettingsFile();
  // A row with no value leaves the simulated clock as it was made, without setting a discipline.
  if (c.kernel) runner.World().clock.SetDiscipline(*c.kernel);
  CallOptions& options = runner.TheProgram().call.options;
  options.ifUnsynced = c.ifUnsynced;
  options.query = c.query;
  options.force = c.force;
  // Recording starts before the run, so the check on Dialing below covers the frames shown on the
  // way and not only the last screen.
  runner.World().display.RecordFrames();
  // A row that dials stops at the first Dialing; its status and message are not looked at, which
  // is why those rows carry 0 and an empty text.
  if (c.dials) {
    EXPECT_TRUE(runner.RunUntilText("Dialing"));
    return;
  }
  EXPECT_EQ(runner.RunToEnd(), c.status);
  EXPECT_NE(runner.TheProgram().console.endMessage.find(c.message), std::string::npos)
      << runner.TheProgram().console.endMessage;
  EXPECT_FALSE(testing::AnyFrameShows(runner.World().display.Recorded(), "Dialing"));
  // Ending without a call must also leave the clock unset.
  EXPECT_TRUE(runner.World().clock.Sets().empty());
}

// Neighbouring rows differ by little, so that each shows one condition. With ifUnsynced a
// synchronised kernel at 12 ms ends the run with 0, while one at 101 ms calls as if
// unsynchronised. The daemon row has ifUnsynced off, so the refusal does not hang on that option.
// A loop and a daemon together still get a call once force is set, and query alone gets past them
// too.
INSTANTIATE_TEST_SUITE_P(
    Kernels, ClockNeedTest,
    ::testing::Values(
        NeedCase{"OwnClockAlwaysCalls", std::nullopt, true, false, false, true, 0, ""},
        NeedCase{"SynchronisedNeedsNoCall", Kernel(true, 12, false), true, false, false, false, 0,
                 "no call needed: the kernel's clock is synchronised (maximum error 12 ms)"},
        NeedCase{"SynchronisedNeedsNoQueryEither", Kernel(true, 12, false), true, true, false,
                 false, 0, "no call needed"},
        NeedCase{"SynchronisedButTooRoughCalls", Kernel(true, 101, false), true, false, false, true,
                 0, ""},
        NeedCase{"UnsynchronisedCalls", Kernel(false, 16000, false), true, false, false, true, 0,
                 ""},
        NeedCase{"WithoutTheOptionSynchronisedCallsToo", Kernel(true, 12, false), false, false,
                 false, true, 0, ""},
        NeedCase{"PllOnIsNotStepped", Kernel(false, 16000, true), true, false, false, false,
                 kExitClockKeptElsewhere, "the kernel's phase-locked loop keeps it"},
        NeedCase{"DaemonIsNotFought", Kernel(false, 900, false, "chronyd"), false, false, false,
                 false, kExitClockKeptElsewhere, "chronyd keeps it"},
        NeedCase{"ForceStepsAnyway", Kernel(false, 900, true, "ntpd"), false, false, true, true, 0,
                 ""},
        NeedCase{"QueryStepsNothingSoItCalls", Kernel(false, 900, true, "ntpd"), false, true, false,
                 true, 0, ""}),
    testing::CaseName{});

}  // namespace
}  // namespace horodial
