#include "clock/tone_table.h"

#include "clock/timing.h"
#include "platform/speaker.h"
#include "settings/settings_context.h"

namespace horodial {

namespace {

int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

}  // namespace

int Tone::Divisor() const {
  return TwoDigits(divisorText.substr(0, 2)) * 256 + TwoDigits(divisorText.substr(2, 2));
}

Tone ToneFor(std::int16_t number) {
  if (number == 1) return Tone{"0254", 300};
  if (number == 2) return Tone{"0200", 4608};
  return Tone{"1388", 300};
}

void PlayTone(SettingsContext& program, std::int16_t number) {
  if (!program.platform.speaker.Sounds()) return;
  const Tone tone = ToneFor(number);
  program.platform.speaker.StartTone(tone.FrequencyHz(), tone.Length());
  SleepFor(program, tone.Length());
  program.platform.speaker.StopTone();
}

}  // namespace horodial
