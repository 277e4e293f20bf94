/*
 * Maps a tone number to a timer divisor and a length, and plays it through the speaker, blocking
 * until it ends.
 */
#include "clock/tone_table.h"

#include "clock/timing.h"
#include "platform/speaker.h"
#include "settings/settings_state.h"

namespace horodial {

namespace {

int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

}  // namespace

int Tone::Divisor() const {
  // "0254" gives 2 * 256 + 54 = 566, about 2108 Hz.
  return TwoDigits(divisorText.substr(0, 2)) * 256 + TwoDigits(divisorText.substr(2, 2));
}

Tone ToneFor(std::int16_t number) {
  if (number == 1) return Tone{"0254", 300};
  if (number == 2) return Tone{"0200", 4608};
  return Tone{"1388", 300};
}

void PlayTone(SettingsRun run, std::int16_t number) {
  // Leaving before the sleep means a silent speaker costs no time.
  if (!run.console.platform.speaker.Sounds()) return;
  const Tone tone = ToneFor(number);
  run.console.platform.speaker.StartTone(tone.FrequencyHz(), tone.Length());
  SleepFor(run, tone.Length());
  run.console.platform.speaker.StopTone();
}

}  // namespace horodial
