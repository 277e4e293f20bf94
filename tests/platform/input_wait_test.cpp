/*
 * Checks how a delay becomes a poll timeout, and what ends a wait on two descriptors: the delay
 * itself, a byte on either one, the input's writer closing, or a signal. The fixture makes two
 * non-blocking pipes for each test, and Timed waits on their read ends while the tests write to or
 * close the write ends. Waits that something must cut short ask for ten seconds, so a missed
 * wake-up fails the upper bound on the time instead of hanging.
 */
#include "platform/posix/input_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <climits>
#include <csignal>

namespace horodial::posix {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using Clock = std::chrono::steady_clock;

TEST(PollTimeoutMs, RoundsUpSoShortWaitsSleep) {
  // Rounded down, 300 us would become a timeout of 0 and the caller would spin until the deadline.
  // A negative delay gives 0, because poll takes a negative timeout as no limit, and that is kept
  // for kNoDeadline. A hundred years is about 3.15e12 ms, too much for an int, so it stops at
  // INT_MAX.
  const std::vector<std::pair<Delay, int>> cases{{kNoDeadline, -1},
                                                 {Delay::zero(), 0},
                                                 {-milliseconds(5), 0},
                                                 {nanoseconds(1), 1},
                                                 {microseconds(300), 1},
                                                 {milliseconds(1), 1},
                                                 {milliseconds(1) + nanoseconds(1), 2},
                                                 {microseconds(2500), 3},
                                                 {std::chrono::seconds(2), 2000},
                                                 {std::chrono::hours(24 * 365 * 100), INT_MAX}};
  for (const auto& [delay, ms] : cases)
    EXPECT_EQ(PollTimeoutMs(delay), ms) << delay.count() << " ns";
}

// Two pipes: the terminal's input and the signal wake-up.
class InputWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(input_, O_NONBLOCK), 0);
    ASSERT_EQ(pipe2(wake_, O_NONBLOCK), 0);
  }
  void TearDown() override {
    for (int fd : {input_[0], input_[1], wake_[0], wake_[1]}) close(fd);
  }
  // How long a wait with this delay took, and what it said of the input.
  std::pair<milliseconds, InputState> Timed(Delay delay) const {
    const auto start = Clock::now();
    const InputState state = WaitForInput(input_[0], wake_[0], delay);
    // The cast drops fractions, so a result of 60 means at least 60 full milliseconds.
    return {std::chrono::duration_cast<milliseconds>(Clock::now() - start), state};
  }
  int input_[2] = {-1, -1};
  int wake_[2] = {-1, -1};
};

TEST_F(InputWaitTest, SleepsTheDelayWhenNothingComes) {
  const auto [took, state] = Timed(milliseconds(60));
  EXPECT_GE(took, milliseconds(60));
  EXPECT_LT(took, milliseconds(1000));
  EXPECT_EQ(state, InputState::kOpen);
}

TEST_F(InputWaitTest, WakesForInputOrTheWakeUpDescriptor) {
  for (int fd : {input_[1], wake_[1]}) {
    ASSERT_EQ(write(fd, "x", 1), 1);
    const auto [took, state] = Timed(std::chrono::seconds(10));
    EXPECT_LT(took, milliseconds(100));
    EXPECT_EQ(state, InputState::kOpen);
    char byte;
    // The byte must go before the next round, or it would end that wait too and hide a dead
    // wake-up descriptor.
    ASSERT_EQ(read(fd == input_[1] ? input_[0] : wake_[0], &byte, 1), 1);
  }
}

TEST_F(InputWaitTest, ReportsInputThatHasGoneAway) {
  close(input_[1]);
  // TearDown closes this entry again, and by then the old number could belong to another
  // descriptor.
  input_[1] = -1;
  const auto [took, state] = Timed(std::chrono::seconds(10));
  EXPECT_LT(took, milliseconds(100));
  EXPECT_EQ(state, InputState::kClosed);
}

// Does nothing but must be installed: by default SIGALRM ends the process, and SIGWINCH is ignored
// and interrupts no sleep.
void OnAlarm(int) {}

TEST_F(InputWaitTest, SignalEndsTheSleep) {
  struct sigaction action {};
  action.sa_handler = OnAlarm;  // no SA_RESTART: poll sees EINTR anyway
  struct sigaction previous {};
  sigaction(SIGALRM, &action, &previous);
  itimerval timer{};
  timer.it_value.tv_usec = 20'000;
  setitimer(ITIMER_REAL, &timer, nullptr);
  const auto [took, state] = Timed(std::chrono::seconds(10));
  EXPECT_LT(took, milliseconds(1000));
  EXPECT_EQ(state, InputState::kOpen);
  sigaction(SIGALRM, &previous, nullptr);
}

TEST_F(InputWaitTest, ResizeThatCameJustBeforeTheSleepStillWakesIt) {
  struct sigaction action {};
  action.sa_handler = OnAlarm;
  struct sigaction previous {};
  sigaction(SIGWINCH, &action, &previous);
  sigset_t resize, before;
  sigemptyset(&resize);
  sigaddset(&resize, SIGWINCH);
  // Blocked first, the signal stays pending after raise. The wait has to let it in as part of
  // going to sleep; unblocking it in a step before would run the handler too early and then sleep
  // the full ten seconds.
  pthread_sigmask(SIG_BLOCK, &resize, &before);
  raise(SIGWINCH);  // held back until the sleep
  const auto [took, state] = Timed(std::chrono::seconds(10));
  EXPECT_LT(took, milliseconds(1000));
  EXPECT_EQ(state, InputState::kOpen);
  sigset_t now;
  pthread_sigmask(SIG_SETMASK, nullptr, &now);
  EXPECT_TRUE(sigismember(&now, SIGWINCH)) << "held back again after the sleep";
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGWINCH, &previous, nullptr);
}

}  // namespace
}  // namespace horodial::posix
