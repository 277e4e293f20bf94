// Reshaping one second: what arrives when, for each habit of the mark.

#include "mark_habits.h"

#include <gtest/gtest.h>

#include <string>

namespace horodial::pty_peer {
namespace {

using std::chrono::milliseconds;

constexpr Delay kAsterisk = std::chrono::seconds(10);

// Back to back, the last one arriving a character before `end`.
Arrivals Line(const std::string& text, Delay end) {
  Arrivals chars;
  const auto n = static_cast<long>(text.size());
  for (long i = 0; i < n; ++i) {
    chars.push_back(ArrivingChar{end - (n - i) * kCharTime, text[static_cast<std::size_t>(i)]});
  }
  return chars;
}

std::string Text(const Arrivals& chars) {
  std::string text;
  for (const ArrivingChar& c : chars) text += c.ch;
  return text;
}

// Finds an asterisk by its position among the asterisks, counted from 0; the countdown moves only
// on an asterisk because && stops early on other characters. Delay::min() stands for none found,
// which is what the missing mark expects.
Delay AsteriskAt(const Arrivals& chars, int which = 0) {
  for (const ArrivingChar& c : chars) {
    if (c.ch == '*' && which-- == 0) return c.at;
  }
  return Delay::min();
}

TEST(MarkHabits, EachHabitKeepsTheLineAtTheLinePaceAndTheAsteriskWhereItSays) {
  const Arrivals signal = Line("61395 355 051330 UTC\r\n", kAsterisk);
  // Three characters ending 3 character times after kAsterisk put the "*" exactly on it, right
  // behind the signal line's last character.
  const Arrivals mark = Line("*\r\n", kAsterisk + 3 * kCharTime);
  struct Case {
    MarkHabit habit;
    std::string text;
    Delay asterisk;  // of the true mark, the last one
  };
  const Case cases[] = {
      {MarkHabit::kNone, "61395 355 051330 UTC\r\n*\r\n", kAsterisk},
      {MarkHabit::kMissing, "61395 355 051330 UTC\r\n", Delay::min()},
      {MarkHabit::kNoise, "61395 355 051330 UTC\r\n#%&*\r\n", kAsterisk},
      {MarkHabit::kLate, "61395 355 051330 UTC\r\n*\r\n", kAsterisk + milliseconds(500)},
      {MarkHabit::kStray, "61395 355 051330 UTC\r\n*\r\n*\r\n", kAsterisk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Arrivals shaped = ShapeSecond(signal, mark, c.habit);
    EXPECT_EQ(Text(shaped), c.text);
    // A stray second holds two asterisks, and number 1 is the true mark.
    EXPECT_EQ(AsteriskAt(shaped, c.habit == MarkHabit::kStray ? 1 : 0), c.asterisk);
    for (std::size_t i = 1; i < shaped.size(); ++i) {
      // Late and stray marks leave gaps, so the step may be longer than a character time; a
      // shorter or negative one would mean overlapping or misordered characters.
      EXPECT_GE(shaped[i].at - shaped[i - 1].at, kCharTime) << "character " << i;
    }
  }
  // Number 0 is the stray itself, 200 ms ahead of the true mark.
  EXPECT_EQ(AsteriskAt(ShapeSecond(signal, mark, MarkHabit::kStray)),
            kAsterisk - milliseconds(200));
}

TEST(MarkHabits, AGarbledLineHoldsNoUpperCaseLetter) {
  const Arrivals garbled = Garbled(Line("61395 355 051330 UTC\r\n", kAsterisk));
  EXPECT_EQ(Text(garbled), "61395 355 051330 utc\r\n");
  // The last character keeps its moment, one character time before the line's end: garbling
  // changes letters, not timing.
  EXPECT_EQ(garbled.back().at, kAsterisk - kCharTime);
}

}  // namespace
}  // namespace horodial::pty_peer
