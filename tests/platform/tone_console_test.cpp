/*
 * Checks the two decisions behind a beep on a Linux virtual console: which number asks for the
 * tone, and whether a descriptor is such a console at all. The number is worked out without any
 * device, so a table of frequencies and lengths covers it. The descriptor check runs on real
 * files, pipes and a pseudo-terminal pair, and must turn each of them down.
 */
#include "platform/posix/tone_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "platform/posix/tone_fd.h"

namespace horodial::posix {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Packs a request as the console takes it, length in milliseconds above the low 16 bits and
// divisor within them. Argument(15, 3416) is 15 * 65536 + 3416 = 986456. Both parts must fit 16
// bits or they would run into each other.
constexpr unsigned long Argument(unsigned long ms, unsigned long divisor) {
  return ms << 16 | divisor;
}

// An expected value of nullopt means the tone can't be expressed and must be refused.
struct ArgumentCase {
  const char* what;
  double frequencyHz;
  Delay length;
  std::optional<unsigned long> expected;
};

// Lengths round to whole milliseconds, but stay between 1 and 65535: 0.3 ms becomes 1, since 0
// would be no tone, and 70 s is cut to 65535. Frequencies are refused instead of clamped: 18.2 Hz
// needs divisor 65559, too big for 16 bits, and 2.5 MHz rounds to divisor 0.
TEST(ToneConsole, ArgumentCarriesLengthAndTimerDivisor) {
  const ArgumentCase cases[] = {
      // The ticks' frequencies come from divisors of 1193182 Hz; the
      // console's 1193180 Hz timer gives the same divisors back.
      {"low tick", 1193182.0 / 3416, milliseconds(15), Argument(15, 3416)},
      {"short high tick", 1193182.0 / 566, milliseconds(15), Argument(15, 566)},
      {"long high tick", 1193182.0 / 512, microseconds(230400), Argument(230, 512)},
      {"round hertz", 1000, milliseconds(100), Argument(100, 1193)},     // 1193.18
      {"divisor rounds up", 349, milliseconds(15), Argument(15, 3419)},  // 3418.85
      {"length rounds", 440, microseconds(15600), Argument(16, 2712)},
      {"under a millisecond still sounds", 440, microseconds(300), Argument(1, 2712)},
      {"longest length", 440, seconds(65), Argument(65000, 2712)},
      {"length beyond 16 bits", 440, seconds(70), Argument(65535, 2712)},
      {"lowest frequency", 18.21, milliseconds(10), Argument(10, 65523)},  // 65523.34
      {"highest frequency", 1193180, milliseconds(10), Argument(10, 1)},
      {"below the lowest", 18.2, milliseconds(10), std::nullopt},  // 65559
      {"above the highest", 2.5e6, milliseconds(10), std::nullopt},
      {"zero frequency", 0, milliseconds(10), std::nullopt},
      {"negative frequency", -440, milliseconds(10), std::nullopt},
      {"not a number", std::nan(""), milliseconds(10), std::nullopt},
      {"infinite frequency", INFINITY, milliseconds(10), std::nullopt},
      {"zero length", 440, Delay::zero(), std::nullopt},
      {"negative length", 440, milliseconds(-10), std::nullopt},
  };
  for (const ArgumentCase& c : cases) {
    EXPECT_EQ(ConsoleToneArgument(c.frequencyHz, c.length), c.expected) << c.what;
  }
}

// Terminals and files that are not a virtual console must not be taken for
// one: a pseudo-terminal is what the program usually runs on.
TEST(ToneConsole, OnlyAVirtualConsoleCanBeep) {
  const ToneFd null(::open("/dev/null", O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(null.IsOpen());
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
  const ToneFd pipeRead(pipeFds[0]);
  const ToneFd pipeWrite(pipeFds[1]);
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  const ToneFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_TRUE(master.IsOpen());
  // The slave side can't be opened until the master has granted and unlocked it, so these two
  // calls come before the open below.
  ASSERT_EQ(::grantpt(master.Get()), 0);
  ASSERT_EQ(::unlockpt(master.Get()), 0);
  const ToneFd slave(::open(::ptsname(master.Get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_TRUE(slave.IsOpen());

  EXPECT_FALSE(IsToneConsole(null.Get()));
  EXPECT_FALSE(IsToneConsole(pipeRead.Get()));
  EXPECT_FALSE(IsToneConsole(pipeWrite.Get()));
  EXPECT_FALSE(IsToneConsole(master.Get()));
  EXPECT_FALSE(IsToneConsole(slave.Get()));
  // A failed open leaves -1, which must read as no console too.
  EXPECT_FALSE(IsToneConsole(-1));
}

}  // namespace
}  // namespace horodial::posix
