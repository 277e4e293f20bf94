#pragma once
// The speaker on a real machine: the first of the console's beeper, the PC
// speaker and the sound card that works here, or silence. The devices are
// tried when the first tone is played, so a run that plays none opens none.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/posix/tone_device.h"
#include "platform/speaker.h"

namespace horodial::posix {

class ToneSpeaker final : public Speaker {
 public:
  using Opener = std::function<std::unique_ptr<ToneDevice>()>;

  // Tries the devices once, in that order, when first needed.
  ToneSpeaker();
  // Plays on the device the opener gives (null: silence), opened when
  // first needed.
  explicit ToneSpeaker(Opener open);
  // Plays on the given device; null is silence.
  explicit ToneSpeaker(std::unique_ptr<ToneDevice> device);
  // Leaves the machine silent.
  ~ToneSpeaker() override;

  // A frequency or length that is not positive (or not finite) is silence.
  void StartTone(double frequencyHz, Delay length) override;
  void StopTone() override;
  // False where there is no device to sound on.
  bool Sounds() override;

  // "console", "pcspeaker", "alsa" or "none".
  std::string_view BackendName();

 private:
  ToneDevice* Device();

  Opener open_;
  std::unique_ptr<ToneDevice> device_;
};

}  // namespace horodial::posix
