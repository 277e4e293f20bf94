/*
 * Rebuilds one second of the time line by shifting and joining timed characters. ShapeSecond picks
 * the change for a habit, and its parts are joined in order of arrival; Garbled alters letters but
 * no times.
 */
#include "mark_habits.h"

namespace horodial::pty_peer {

namespace {

Arrivals Shifted(Arrivals chars, Delay by) {
  for (ArrivingChar& c : chars) c.at += by;
  return chars;
}

Arrivals Joined(Arrivals first, const Arrivals& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The line moves three characters earlier to make room for the noise.
Arrivals WithNoise(const Arrivals& signalLine, const Arrivals& markLine) {
  // Leaves out the literal's closing null, so "#%&" counts as 3.
  constexpr int kNoise = sizeof kMarkNoise - 1;
  Arrivals shaped = Shifted(signalLine, -kNoise * kCharTime);
  // The mark line must not be empty. The noise fills the slots 3, 2 and 1 character times before
  // this moment.
  const Delay asterisk = markLine.front().at;
  for (int i = 0; i < kNoise; ++i) {
    shaped.push_back(ArrivingChar{asterisk - (kNoise - i) * kCharTime, kMarkNoise[i]});
  }
  return Joined(shaped, markLine);
}

// The line moves earlier by as much, so the stray comes after it.
Arrivals WithStray(const Arrivals& signalLine, const Arrivals& markLine) {
  const Delay early = -std::chrono::duration_cast<Delay>(kStrayBefore);
  return Joined(Joined(Shifted(signalLine, early), Shifted(markLine, early)), markLine);
}

}  // namespace

Arrivals ShapeSecond(const Arrivals& signalLine, const Arrivals& markLine, MarkHabit habit) {
  switch (habit) {
    case MarkHabit::kMissing:
      return signalLine;
    case MarkHabit::kNoise:
      return WithNoise(signalLine, markLine);
    case MarkHabit::kLate:
      // Only the mark moves; the signal line keeps its time.
      return Joined(signalLine, Shifted(markLine, kLateBy));
    case MarkHabit::kStray:
      return WithStray(signalLine, markLine);
    case MarkHabit::kNone:
      break;
  }
  return Joined(signalLine, markLine);
}

Arrivals Garbled(Arrivals line) {
  for (ArrivingChar& c : line) {
    // Digits, spaces and the line end pass unchanged, but " UTC" becomes " utc".
    if (c.ch >= 'A' && c.ch <= 'Z') c.ch = static_cast<char>(c.ch - 'A' + 'a');
  }
  return line;
}

}  // namespace horodial::pty_peer
