#pragma once
// The speaker on a real machine: the first of the console's beeper, the PC
// speaker and the sound card that works here, or silence.

#include <memory>
#include <string_view>

#include "platform/posix/tone_device.h"
#include "platform/speaker.h"

namespace horodial::posix {

class ToneSpeaker final : public Speaker {
 public:
  // Tries the devices once, in that order.
  ToneSpeaker();
  // Plays on the given device; null is silence.
  explicit ToneSpeaker(std::unique_ptr<ToneDevice> device);
  // Leaves the machine silent.
  ~ToneSpeaker() override;

  // A frequency or length that is not positive (or not finite) is silence.
  void StartTone(double frequencyHz, Delay length) override;
  void StopTone() override;

  // "console", "pcspeaker", "alsa" or "none".
  std::string_view BackendName() const;

 private:
  std::unique_ptr<ToneDevice> device_;
};

}  // namespace horodial::posix
