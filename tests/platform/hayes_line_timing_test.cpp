/*
 * Checks when characters handed to LineTiming arrive, on a line that carries one character at a
 * time and 120 a second. The tests hand characters over at chosen moments and compare what Send,
 * ArrivalIfSentAt and IdleAt report with times worked out in floating point.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "hayes_test_constants.h"
#include "platform/sim/emulated_line_timing.h"

namespace horodial::sim {
namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

// The exact time of k characters, in floating point, to compare against.
double CharactersInSeconds(double k) { return k / hayes_test::kCharactersPerSecond; }
double InSeconds(Delay d) { return std::chrono::duration<double>(d).count(); }

TEST(EmulatedLineTiming, BackToBackCharactersKeepTheirSpacingWithoutDrift) {
  LineTiming line;
  Delay last{0};
  for (int k = 1; k <= 1200; ++k) {
    last = line.Send(Delay{0});
    // A character takes 8,333,333 and a third nanoseconds and the tolerance is one nanosecond, so
    // summing a rounded character time would fail within a few characters.
    ASSERT_NEAR(InSeconds(last), CharactersInSeconds(k), 1e-9) << "character " << k;
  }
  EXPECT_EQ(last, seconds(10));  // 1200 characters at 120 a second
  EXPECT_EQ(line.IdleAt(), last);
}

TEST(EmulatedLineTiming, ACharacterWaitsForTheOnesStillTravelling) {
  LineTiming line;
  line.Send(Delay{0});
  line.Send(Delay{0});
  // The first two characters occupy the line until about 16.7 ms, so this one, handed over at 1
  // ms, arrives at 25 ms.
  const Delay third = line.Send(std::chrono::milliseconds(1));
  EXPECT_NEAR(InSeconds(third), CharactersInSeconds(3), 1e-9);
}

TEST(EmulatedLineTiming, ACharacterOnAnIdleLineStartsWhenHandedOver) {
  LineTiming line;
  line.Send(Delay{0});
  const Delay later = line.Send(seconds(1));
  EXPECT_NEAR(InSeconds(later), 1.0 + CharactersInSeconds(1), 1e-9);
}

TEST(EmulatedLineTiming, LookingAheadSendsNothing) {
  LineTiming line;
  line.Send(Delay{0});
  const Delay ahead = line.ArrivalIfSentAt(Delay{0});
  EXPECT_EQ(line.ArrivalIfSentAt(Delay{0}), ahead);
  EXPECT_EQ(line.Send(Delay{0}), ahead);
}

TEST(EmulatedLineTiming, StoppingKeepsOnlyTheCharactersAlreadyOnTheirWay) {
  struct Case {
    double stopAtCharacters;  // when the stop comes, in character times
    int kept;                 // characters of the ten sent that still arrive
  };
  // A character already started is finished: a stop at 2.5 keeps the third, and a stop at 20 comes
  // after all ten have arrived.
  const Case cases[] = {{0.5, 1}, {2.5, 3}, {9.5, 10}, {20.0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stopAtCharacters);
    LineTiming line;
    for (int i = 0; i < 10; ++i) line.Send(Delay{0});
    const Delay stop = nanoseconds(
        static_cast<std::int64_t>(c.stopAtCharacters * 1e9 / hayes_test::kCharactersPerSecond));
    line.StopAt(stop);
    EXPECT_NEAR(InSeconds(line.IdleAt()), CharactersInSeconds(c.kept), 1e-9);
    const Delay next = line.Send(stop);
    // The line is free at the stop or at the end of the kept characters, whichever is later: after
    // a stop at 2.5 the next character arrives at 4 character times, after one at 20 at 21.
    const double expected =
        std::max(InSeconds(stop), CharactersInSeconds(c.kept)) + CharactersInSeconds(1);
    EXPECT_NEAR(InSeconds(next), expected, 1e-9);
  }
}

}  // namespace
}  // namespace horodial::sim
