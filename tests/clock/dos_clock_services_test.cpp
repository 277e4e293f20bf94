/*
 * Runs the DOS-style set and read calls against a simulated clock, then the real system clock in a
 * process that has given up the right to set it. The simulated tests go through one fixture, whose
 * run ties console and settings together. Its time moves on when a test advances it, which lets
 * exact texts be compared.
 */
#include "clock/dos_clock_services.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/system_clock.h"
#include "platform/sim/sim_world.h"
#include "settings/settings_state.h"

namespace horodial {
namespace {

class DosClockServicesTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, each from the one before: world, platform,
  // console, then run. Reordering the declarations would hand one of them an unbuilt object.
  DosClockServicesTest()
      : world({1989, 7, 4, 22, 29, 58, 0}), platform(world.platform()), console(platform) {
    settings.record = DefaultSettings();  // Eastern Daylight
  }
  sim::SimWorld world;
  Platform platform;
  Console console;
  SettingsState settings;
  SettingsRun run{console, settings};
};

TEST_F(DosClockServicesTest, SetTimeAndDateMoveTheClockAndRunOn) {
  EXPECT_EQ(SetDosTime(run, 22, 30, 45, 0), ClockSetResult::Accepted);
  EXPECT_EQ(SetDosDate(run, 1989, 7, 3), ClockSetResult::Accepted);
  EXPECT_EQ(TimeOfDayText(run), "22:30:45");
  EXPECT_EQ(DateText(run), "07-03-1989");
  // An hour from 22:30:45 stops short of midnight, so the date set above must still read as the
  // 3rd.
  world.time.Advance(std::chrono::seconds(3600));
  EXPECT_EQ(TimeOfDayText(run), "23:30:45");
  const DosDateTexts date = ReadDosDate(run);
  EXPECT_EQ(date.weekdayName, "Monday");
  EXPECT_EQ(date.day, "03");
}

TEST_F(DosClockServicesTest, RefusedValuesLeaveTheClockAlone) {
  const std::tuple<int, int, int, int> times[] = {
      {24, 0, 0, 0}, {12, 60, 0, 0}, {12, 0, 60, 0}, {-1, 0, 0, 0}};
  for (const auto& [h, m, s, c] : times) {
    EXPECT_EQ(SetDosTime(run, h, m, s, c), ClockSetResult::Refused) << h << ":" << m << ":" << s;
  }
  EXPECT_EQ(SetDosDate(run, 1989, 2, 29), ClockSetResult::Refused);
  EXPECT_EQ(SetDosDate(run, 2100, 1, 1), ClockSetResult::Refused);
  EXPECT_EQ(TimeOfDayText(run), "22:29:58");
  EXPECT_EQ(DateText(run), "07-04-1989");
}

// Drops CAP_SYS_TIME from this process, so asking to set the clock can
// only be refused: the machine's clock is never changed by the test.
bool DropSetTimePrivilege() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the capability interface fills two of these structs; the bit for CAP_SYS_TIME
  // lies in the first.
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  data[0].effective &= ~(1U << CAP_SYS_TIME);
  // Clearing the permitted bit as well keeps the process from raising the effective one again.
  data[0].permitted &= ~(1U << CAP_SYS_TIME);
  return syscall(SYS_capset, &header, data) == 0;
}

TEST(SystemClockSetting, WithoutThePrivilegeItSaysSo) {
  // The privilege can't be regained once dropped, so a child gives it up and the test process
  // keeps its own. The child reports by exit status, since a failed expectation there would not
  // reach the parent: 10 means the drop failed, 11 a wrong answer from the clock.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!DropSetTimePrivilege()) _exit(10);
    posix::SystemClockCalls calls = posix::SystemClockCalls::Real();
    calls.log = nullptr;  // not the machine's own log
    posix::SystemClock clock(calls);
    const bool refused = clock.Set(clock.Now()) == ClockSetResult::NotPermitted;
    _exit(refused && !clock.MaySet() ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace horodial
