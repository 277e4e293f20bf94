#pragma once
// The three ticking tones: a timer divisor from a four-digit text whose
// halves are read as decimal bytes, and a length in passes.

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace horodial {

inline constexpr double kTimerInputHz = 1193182.0;

struct Tone {
  std::string_view divisorText;
  int passes;
  int Divisor() const;  // high byte from the first two digits, low from the last two
  double FrequencyHz() const { return kTimerInputHz / Divisor(); }
  // 50 microseconds a pass: the short tones last 15 ms, the long one 230 ms,
  // so a tick never holds the menu's clock up by a whole second.
  Delay Length() const { return std::chrono::microseconds(50) * passes; }
};

// Tone 1 short and high, tone 2 long and high, any other number short and low.
Tone ToneFor(std::int16_t number);

struct SettingsRun;

// Sounds tone 1, 2 or any other number (the low tone) and returns when it
// has ended; at once where the speaker cannot sound.
void PlayTone(SettingsRun run, std::int16_t number);

}  // namespace horodial
