// The serial reader's report of characters the device lost: an overflow
// once for each read after which the device's count has grown; a device
// that keeps no count is asked only at the start.

#include "platform/posix/serial_receiver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <optional>

#include "base/failure.h"
#include "serial_pty_pair.h"

namespace horodial::posix {
namespace {

using namespace serial_test;

class SerialReceiverLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Ready());
    device_ = ::open(pty_.Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(device_, 0);
    termios modes{};
    ::tcgetattr(device_, &modes);
    ::cfmakeraw(&modes);
    ::tcsetattr(device_, TCSANOW, &modes);
  }
  void TearDown() override {
    receiver_.Stop();
    if (device_ >= 0) ::close(device_);
  }

  void Start(SerialReceiver::LossCount losses) {
    ASSERT_EQ(receiver_.Start(
                  device_, "/dev/test", 1024, [](std::string_view) {}, losses),
              0);
  }
  // Sends one character and waits until it is kept; the problem reported
  // with it, if any.
  std::optional<FailureNumber> Arrive(char c) {
    EXPECT_EQ(pty_.Offer(std::string_view(&c, 1)), 1u);
    const SteadyClock::time_point deadline = SteadyClock::now() + 2s;
    while (receiver_.Waiting() == 0 && SteadyClock::now() < deadline) {
      Readable(receiver_.ReadyFd(), 100ms);
    }
    const std::optional<StampedChar> kept = receiver_.Take();
    EXPECT_TRUE(kept.has_value());
    if (kept) {
      EXPECT_EQ(kept->value, c);
    }
    const std::optional<SerialProblem> problem = receiver_.TakeNewProblem();
    if (!problem) return std::nullopt;
    return problem->number;
  }

  PtyPair pty_;
  int device_ = -1;
  SerialReceiver receiver_;
};

TEST_F(SerialReceiverLossTest, AGrownCountIsOneOverflowAndTheReadIsKept) {
  std::atomic<std::uint64_t> count = 5;  // lost before this opening: not ours
  Start([&]() -> std::optional<std::uint64_t> { return count.load(); });
  EXPECT_EQ(Arrive('a'), std::nullopt);
  count = 7;
  EXPECT_EQ(Arrive('b'), failure::kBufferOverflow);
  EXPECT_EQ(Arrive('c'), std::nullopt);
  count = 8;
  EXPECT_EQ(Arrive('d'), failure::kBufferOverflow);
}

// Nor is it asked again after its reads: asking costs a system call for
// every read.
TEST_F(SerialReceiverLossTest, ADeviceWithoutACountNeverOverflows) {
  std::atomic<int> asked = 0;
  Start([&]() -> std::optional<std::uint64_t> {
    ++asked;
    return std::nullopt;
  });
  for (const char c : {'a', 'b', 'c'}) EXPECT_EQ(Arrive(c), std::nullopt);
  EXPECT_EQ(asked.load(), 1);
}

}  // namespace
}  // namespace horodial::posix
