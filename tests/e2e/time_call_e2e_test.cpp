// A time call from the main menu through the real serial backend, to the
// emulated modem on a pseudo-terminal pair: the call runs on result codes
// alone, and the clock it sets is the service's time in the chosen time
// standard whatever the process's TZ says. The peer runs on the host's
// time, so the call takes its real length.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modem_call_run.h"
#include "zone_cases.h"

namespace horodial::e2e {
namespace {

class TimeCallTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TimeCallTest, SetsTheServicesTimeInEasternDaylight) {
  const std::string zone = GetParam();
  if (!HaveZoneData(zone)) {
    GTEST_SKIP() << "no time zone data for " << zone;
  }
  ModemCallRun run(zone);
  // The virtual clock starts at the host's time.
  ASSERT_NO_FATAL_FAILURE(run.ExpectMenuClock(std::chrono::seconds{0}));
  run.PressA();
  std::string set;
  ASSERT_NO_FATAL_FAILURE(run.AwaitTimeSet(set));
  EXPECT_THAT(MarkTimes(run.modem.Log()), ::testing::Contains(set)) << run.pty.ScreenText();
  EXPECT_GE(run.modem.Log().connections, 1);
  ASSERT_NO_FATAL_FAILURE(run.ContinueToMenu());
  run.ExpectMenuClock(kServiceShift);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeCallTest, kZoneCases, ZoneCaseName);

}  // namespace
}  // namespace horodial::e2e
