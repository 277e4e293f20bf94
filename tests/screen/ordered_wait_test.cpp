#include "screen/ordered_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/sim/sim_world.h"
#include "screen/console.h"

namespace horodial {
namespace {

using std::chrono::seconds;

class AwaitFirstTest : public ::testing::Test {
 protected:
  AwaitFirstTest() : platform(world.platform()), console(platform) {}

  Delay Now() const { return world.time.Now(); }

  sim::SimWorld world;
  Platform platform;
  Console console;
};

// Both tests are ready in the first pass: the first in order wins and the
// second is not asked.
TEST_F(AwaitFirstTest, TheFirstReadyTestInOrderWins) {
  int secondAsked = 0;
  const std::string outcome =
      AwaitFirst<std::string>(console,
                              {[]() -> std::optional<std::string> { return "first"; },
                               [&]() -> std::optional<std::string> {
                                 ++secondAsked;
                                 return "second";
                               }},
                              {[] { return seconds(1); }});
  EXPECT_EQ(outcome, "first");
  EXPECT_EQ(secondAsked, 0);
  EXPECT_EQ(Now(), Delay::zero());
}

// Nothing is ready until 3 s: each pass sleeps the pause's delay through
// the waiter (virtual time here), so the wait takes four passes and ends
// at 3 s exactly, and the later test sees the passes the earlier one
// declined.
TEST_F(AwaitFirstTest, EachPassSleepsThePausesDelay) {
  int passes = 0;
  const int outcome = AwaitFirst<int>(console,
                                      {[&]() -> std::optional<int> {
                                         ++passes;
                                         return std::nullopt;
                                       },
                                       [&]() -> std::optional<int> {
                                         if (Now() >= seconds(3)) return passes;
                                         return std::nullopt;
                                       }},
                                      {[] { return seconds(1); }, WakeOn::KeysOrDeadline});
  EXPECT_EQ(outcome, 4);
  EXPECT_EQ(Now(), seconds(3));
}

// The pause is asked after the pass, so a pass that changed something
// can have the next pass at once.
TEST_F(AwaitFirstTest, ThePauseIsAskedAfterThePass) {
  int passes = 0;
  AwaitFirst<bool>(
      console, {[&]() -> std::optional<bool> {
        ++passes;
        if (passes == 3) return true;
        return std::nullopt;
      }},
      {[&] { return passes < 2 ? Delay::zero() : seconds(5); }, WakeOn::KeysOrDeadline});
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(Now(), seconds(5));
}

}  // namespace
}  // namespace horodial
