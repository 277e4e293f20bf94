#include "modem/arrival_stamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace horodial {
namespace {

using std::chrono::milliseconds;

// A pause of the process around one reading of the computer's clock.
struct Pause {
  Delay before{0};
  Delay after{0};
};

// A port's steady clock and the computer's clock over one true time line:
// the character arrived at true time 0 and the computer's clock is 42 s
// behind the true time.
struct TwoClocks {
  Delay trueNow = milliseconds(500);
  std::vector<Pause> pauses;  // for each reading of the computer's clock
  std::size_t clockReadings = 0;

  Delay Age() const { return trueNow; }
  UtcInstant ClockNow() {
    const Pause pause = clockReadings < pauses.size() ? pauses[clockReadings] : Pause{};
    ++clockReadings;
    trueNow += pause.before;
    const UtcInstant shown = UtcInstant{} + trueNow - std::chrono::seconds(42);
    trueNow += pause.after;
    return shown;
  }
};

const UtcInstant kArrivalOnTheClock = UtcInstant{} - std::chrono::seconds(42);

struct PauseCase {
  const char* name;
  std::vector<Pause> pauses;
  Delay mostOff;  // how far the arrival may be from the truth
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

class ArrivalOnTheClockTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(ArrivalOnTheClockTest, APauseBetweenTheReadingsDoesNotMoveTheArrival) {
  TwoClocks clocks{.pauses = GetParam().pauses};
  const UtcInstant arrival =
      ArrivalOnTheClock([&] { return clocks.Age(); }, [&] { return clocks.ClockNow(); });
  const Delay off = arrival - kArrivalOnTheClock;
  EXPECT_LE(off < Delay::zero() ? -off : off, GetParam().mostOff)
      << std::chrono::duration<double, std::milli>(off).count() << " ms off";
}

// 8 ms is a character's time at 1200 bit/s: a mark stamped that late
// would be taken for the line end after it.
constexpr Delay kCharacter = milliseconds(8);

INSTANTIATE_TEST_SUITE_P(
    Pauses, ArrivalOnTheClockTest,
    ::testing::Values(
        PauseCase{"None", {}, Delay::zero()},
        PauseCase{"OnceBeforeTheClock", {{kCharacter, {}}}, Delay::zero()},
        PauseCase{"OnceAfterTheClock", {{{}, kCharacter}}, Delay::zero()},
        PauseCase{"TwiceThenNone", {{milliseconds(30), {}}, {{}, kCharacter}}, Delay::zero()},
        // Paused every time: off by at most half the
        // shortest gap.
        PauseCase{"EveryTime",
                  {{{}, milliseconds(9)},
                   {milliseconds(4), {}},
                   {{}, milliseconds(6)},
                   {milliseconds(5), {}}},
                  milliseconds(2)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial
