// A time call during which the program's terminal stops taking output for
// eight seconds (XOFF), so the program sits in its terminal write while the
// time line goes on sending: the clock it sets afterwards must still be the
// service's time, from the moment the mark arrived.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main_menu_reading.h"
#include "modem_call_run.h"
#include "process_probe.h"

namespace horodial::e2e {
namespace {

using pty_peer::WallClock;

constexpr char kConnected[] = "Connected to US Naval Observatory";

TEST(TerminalStallTest, ClockSetAfterAStalledTerminalIsStillRight) {
  ModemCallRun run("UTC");
  PtyScreen& pty = run.pty;
  ASSERT_TRUE(pty.WaitUntil([&] { return MenuShows(pty); }, kMenuTimeout)) << pty.ScreenText();
  run.PressA();
  ASSERT_TRUE(pty.WaitForText(kConnected, kCallTimeout)) << pty.ScreenText();

  const auto stallStart = WallClock::now();
  pty.StallOutput();
  pty.ReadFor(Millis{300});  // what was already on its way
  const std::size_t bytesStalled = pty.BytesRead();
  pty.ReadFor(Millis{4000});
  const bool blocked = BlockedInWrite(pty.Pid());
  pty.ReadFor(Millis{3700});
  const auto stallEnd = WallClock::now();
  pty.ResumeOutput();

  // The stall was real: no output, the program held in write(2), and the
  // time line went on meanwhile.
  EXPECT_EQ(pty.BytesRead(), bytesStalled);
  EXPECT_TRUE(blocked);
  const std::vector<std::string> marksInStall = MarkTimes(run.modem.Log(), stallStart, stallEnd);
  EXPECT_GE(marksInStall.size(), 3u);

  std::string set;
  ASSERT_NO_FATAL_FAILURE(run.AwaitTimeSet(set));
  // The mark that set the clock arrived while the program was held up.
  EXPECT_THAT(marksInStall, ::testing::Contains(set)) << pty.ScreenText();
  ASSERT_NO_FATAL_FAILURE(run.ContinueToMenu());
  run.ExpectMenuClock(kServiceShift);
}

}  // namespace
}  // namespace horodial::e2e
