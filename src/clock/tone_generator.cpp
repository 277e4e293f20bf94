/*
 * Starts a tone from the tone table, sleeps for its length and then stops the speaker, so the
 * caller waits it out.
 */
#include "clock/tone_generator.h"

#include "clock/timing.h"
#include "clock/tone_table.h"
#include "platform/speaker.h"
#include "settings/settings_context.h"

namespace horodial {

void PlayTone(SettingsContext& program, std::int16_t number) {
  const Tone tone = ToneFor(number);
  program.platform.speaker.StartTone(tone.FrequencyHz(), tone.Length());
  SleepFor(program, tone.Length());
  program.platform.speaker.StopTone();
}

}  // namespace horodial
