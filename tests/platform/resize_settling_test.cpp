#include "platform/posix/resize_settling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace horodial::posix {
namespace {

using Ms = std::chrono::milliseconds;
using Clock = ResizeSettling::Clock;

constexpr int kQuiet = static_cast<int>(ResizeSettling::kQuiet.count());
constexpr int kLongest = static_cast<int>(ResizeSettling::kLongest.count());

// Resizes every so many milliseconds, starting at 0.
std::vector<int> Every(int gap, int count) {
  std::vector<int> times;
  for (int i = 0; i < count; ++i) times.push_back(i * gap);
  return times;
}

// The milliseconds at which the repaints come, the time looked at every
// millisecond up to a second after the last resize.
std::vector<int> RepaintTimes(const std::vector<int>& resizes) {
  ResizeSettling settling;
  const Clock::time_point start{};
  std::vector<int> repaints;
  std::size_t next = 0;
  for (int ms = 0; ms <= resizes.back() + 1000; ++ms) {
    const Clock::time_point now = start + Ms(ms);
    for (; next < resizes.size() && resizes[next] == ms; ++next) settling.Note(now);
    if (settling.TakeDue(now)) repaints.push_back(ms);
  }
  return repaints;
}

TEST(ResizeSettling, RepaintsOnceTheResizesHaveSettled) {
  struct Case {
    std::string what;
    std::vector<int> resizes;
    std::vector<int> repaints;
  };
  const int lastOfBurst = 19 * 5;
  const std::vector<Case> cases{
      {"one resize", {0}, {kQuiet}},
      {"twenty in a burst", Every(5, 20), {lastOfBurst + kQuiet}},
      {"twenty at once", std::vector<int>(20, 0), {kQuiet}},
      {"two far apart", {0, 400}, {kQuiet, 400 + kQuiet}},
      // 1.2 s of resizes 20 ms apart: a repaint at the longest wait from
      // the first resize (0), again from the first after that (520), and
      // once the last (1180) has settled.
      {"a long drag shows now and then",
       Every(20, 60),
       {kLongest, 26 * 20 + kLongest, 59 * 20 + kQuiet}},
  };
  for (const Case& c : cases) EXPECT_EQ(RepaintTimes(c.resizes), c.repaints) << c.what;
}

TEST(ResizeSettling, SaysWhenTheRepaintIsDueAndForgetsItOnceTaken) {
  ResizeSettling settling;
  const Clock::time_point start{};
  EXPECT_FALSE(settling.Waiting());
  EXPECT_FALSE(settling.DueAt().has_value());
  settling.Note(start);
  settling.Note(start + Ms(10));
  EXPECT_TRUE(settling.Waiting());
  EXPECT_EQ(settling.DueAt(), start + Ms(10) + ResizeSettling::kQuiet);
  EXPECT_FALSE(settling.TakeDue(start + Ms(10 + kQuiet - 1)));
  EXPECT_TRUE(settling.Waiting()) << "not yet due, still waiting";
  EXPECT_TRUE(settling.TakeDue(start + Ms(10 + kQuiet)));
  EXPECT_FALSE(settling.Waiting());
  EXPECT_FALSE(settling.TakeDue(start + Ms(1000))) << "taken already";
}

}  // namespace
}  // namespace horodial::posix
