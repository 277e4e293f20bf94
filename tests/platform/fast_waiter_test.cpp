// A world that runs faster than real time: each wait the program asks for
// in the world's time reaches the real waiter cut by the speed, and the
// world's time moves only with the waits, to the deadline of each that
// lasted that long.

#include "platform/sim/fast_waiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "platform/sim/virtual_time.h"
#include "support/case_name.h"

namespace horodial::sim {
namespace {

using namespace std::chrono_literals;

// The waits that reach the real waiter, each taking the real time given
// to it unless a key is set to end it sooner.
class RecordingWaiter final : public Waiter {
 public:
  explicit RecordingWaiter(VirtualTime& realTime) : realTime_(realTime) {}
  struct Call {
    bool sleep;
    Delay delay;
    WakeOn wakeOn;
  };
  void Wait(Delay maxDelay, WakeOn wakeOn) override {
    calls.push_back({false, maxDelay, wakeOn});
    Take(maxDelay);
  }
  void Sleep(Delay delay) override {
    calls.push_back({true, delay, WakeOn::Keys});
    Take(delay);
  }
  std::vector<Call> calls;
  std::optional<Delay> keyAfter;  // real time

 private:
  void Take(Delay delay) {
    if (delay <= Delay::zero()) return;
    realTime_.Advance(keyAfter && *keyAfter < delay ? *keyAfter : delay);
  }
  VirtualTime& realTime_;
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

struct PaceCase {
  const char* name;
  bool sleep;
  WakeOn wakeOn;
  Delay asked;    // by the program, in the world's time
  Delay arrival;  // of the line's next character, in the world's time
  int speed;
  std::optional<Delay> keyAfter;  // real time
  Delay real;                     // what the real waiter is given
  Delay worldMoved;
};

class FastWaiterTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FastWaiterTest, CutsTheDelayAndMovesTheWorld) {
  const PaceCase& c = GetParam();
  VirtualTime realTime;
  RecordingWaiter real(realTime);
  real.keyAfter = c.keyAfter;
  LineWithArrival line(c.arrival);
  FastTime world(c.speed);
  FastWaiter waiter(real, realTime, line, world);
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
  EXPECT_EQ(world.Now(), c.worldMoved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FastWaiterTest,
    ::testing::Values(
        PaceCase{"SleepOfTheWorld", true, WakeOn::Keys, 1s, 1ms, 10, {}, 100ms, 1s},
        PaceCase{"KeyWaitIgnoresTheLine", false, WakeOn::Keys, 3s, 1ms, 10, {}, 300ms, 3s},
        PaceCase{"KeyOrDeadline", false, WakeOn::KeysOrDeadline, 60s, kNoDeadline, 20, {}, 3s, 60s},
        // The line's next character is the world's too: the wait ends there.
        PaceCase{"LineArrivalFirst", false, WakeOn::KeysAndLine, 1s, 50ms, 10, {}, 5ms, 50ms},
        PaceCase{"DeadlineBeforeArrival", false, WakeOn::KeysAndLine, 20ms, 1s, 10, {}, 2ms, 20ms},
        PaceCase{"CharactersWaiting", false, WakeOn::KeysAndLine, 1s, 0ns, 10, {}, 0ns, 0ns},
        // A key ends the wait early: the world moves by what was waited.
        PaceCase{"KeyEndsItEarly", false, WakeOn::Keys, 10s, 1s, 10, 250ms, 1s, 2500ms},
        PaceCase{"NoDeadlineUntilAKey", false, WakeOn::Keys, kNoDeadline, 1s, 50, 2s, kNoDeadline,
                 100s},
        // Rounded up: the world has reached the deadline when the wait ends.
        PaceCase{"RoundedUp", true, WakeOn::Keys, 10ns, 0ns, 3, {}, 4ns, 10ns}),
    testing::CaseName{});

// The program's own work between waits takes none of the world's time.
TEST(FastWaiterTest, TheWorldStandsStillBetweenWaits) {
  VirtualTime realTime;
  RecordingWaiter real(realTime);
  LineWithArrival line(kNoDeadline);
  FastTime world(40);
  FastWaiter waiter(real, realTime, line, world);
  waiter.Sleep(2s);
  realTime.Advance(500ms);  // busy elsewhere
  EXPECT_EQ(world.Now(), 2s);
  waiter.Wait(4s, WakeOn::Keys);
  EXPECT_EQ(world.Now(), 6s);
}

}  // namespace
}  // namespace horodial::sim
