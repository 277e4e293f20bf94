// A world that runs faster than real time: each wait the program asks for
// in the world's time reaches the real waiter cut by the speed, and the
// world's clock runs that much faster.

#include "platform/sim/scaled_waiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/sim/time_source.h"
#include "support/case_name.h"

namespace horodial::sim {
namespace {

using namespace std::chrono_literals;

// The waits that reach the real waiter.
class RecordingWaiter final : public Waiter {
 public:
  struct Call {
    bool sleep;
    Delay delay;
    WakeOn wakeOn;
  };
  void Wait(Delay maxDelay, WakeOn wakeOn) override { calls.push_back({false, maxDelay, wakeOn}); }
  void Sleep(Delay delay) override { calls.push_back({true, delay, WakeOn::Keys}); }
  std::vector<Call> calls;
};

// A simulated line whose next character comes at a set time of the world.
class LineWithArrival final : public SerialPort {
 public:
  explicit LineWithArrival(Delay arrival) : arrival_(arrival) {}
  void Open(int) override {}
  bool IsOpen() const override { return true; }
  void Write(std::string_view) override {}
  std::size_t CharsWaiting() override { return 0; }
  std::uint8_t ReadChar() override { return 0; }
  bool CarrierDetected() override { return true; }
  void Close() override {}
  Delay NextArrivalIn() override { return arrival_; }

 private:
  Delay arrival_;
};

struct ScaleCase {
  const char* name;
  bool sleep;
  WakeOn wakeOn;
  Delay asked;    // by the program, in the world's time
  Delay arrival;  // of the line's next character, in the world's time
  int speed;
  Delay real;  // what the real waiter is given
};

class ScaledWaiterTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledWaiterTest, CutsTheWorldsDelayBySpeed) {
  const ScaleCase& c = GetParam();
  RecordingWaiter real;
  LineWithArrival line(c.arrival);
  ScaledWaiter waiter(real, line, c.speed);
  if (c.sleep) {
    waiter.Sleep(c.asked);
  } else {
    waiter.Wait(c.asked, c.wakeOn);
  }
  ASSERT_EQ(real.calls.size(), 1U);
  EXPECT_EQ(real.calls[0].sleep, c.sleep);
  EXPECT_EQ(real.calls[0].delay, c.real);
  if (!c.sleep) {
    EXPECT_EQ(real.calls[0].wakeOn, c.wakeOn);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaledWaiterTest,
    ::testing::Values(
        ScaleCase{"SleepOfTheWorld", true, WakeOn::Keys, 1s, 1ms, 10, 100ms},
        ScaleCase{"KeyWaitIgnoresTheLine", false, WakeOn::Keys, 3s, 1ms, 10, 300ms},
        ScaleCase{"KeyOrDeadline", false, WakeOn::KeysOrDeadline, 60s, kNoDeadline, 20, 3s},
        // The line's next character is the world's too: it is cut as well.
        ScaleCase{"LineArrivalFirst", false, WakeOn::KeysAndLine, 1s, 50ms, 10, 5ms},
        ScaleCase{"DeadlineBeforeArrival", false, WakeOn::KeysAndLine, 20ms, 1s, 10, 2ms},
        ScaleCase{"CharactersWaiting", false, WakeOn::KeysAndLine, 1s, 0ns, 10, 0ns},
        ScaleCase{"NoDeadlineStays", false, WakeOn::Keys, kNoDeadline, 1s, 50, kNoDeadline},
        // Rounded up: the world has reached the deadline when the wait ends.
        ScaleCase{"RoundedUp", true, WakeOn::Keys, 10ns, 0ns, 3, 4ns},
        ScaleCase{"RealSpeed", false, WakeOn::KeysAndLine, 7s, 9s, 1, 7s}),
    testing::CaseName{});

// The world's clock runs `speed` times the real one.
TEST(RealTimeSourceTest, RunsSpeedTimesFaster) {
  const auto before = std::chrono::steady_clock::now();
  const RealTimeSource world(1000);
  std::this_thread::sleep_for(20ms);
  const Delay worldPassed = world.Now();
  const auto realPassed = std::chrono::steady_clock::now() - before;
  EXPECT_GE(worldPassed, 20s);
  EXPECT_LE(worldPassed, realPassed * 1000);
  EXPECT_EQ(world.Speed(), 1000);
}

}  // namespace
}  // namespace horodial::sim
