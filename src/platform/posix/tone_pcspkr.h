#pragma once
// Tones from the PC-speaker input device under /dev/input. A tone sounds
// until it is stopped, so the device stops it when it goes.

#include <linux/input.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/posix/tone_device.h"

namespace horodial::posix {

// The value of a SND_TONE event for the frequency: whole hertz, or none
// outside the 21..32766 Hz the PC-speaker driver plays.
std::optional<int> PcSpeakerHz(double frequencyHz);

// The event that sets the tone: value 0 is silence.
input_event PcSpeakerEvent(int hz);

// Whether an input device is one to play tones on: it is named "PC Speaker",
// or its event-type bits have EV_SND and its sound bits SND_TONE.
bool IsToneInput(std::string_view name, std::span<const unsigned char> eventBits,
                 std::span<const unsigned char> soundBits);

// The first such device in the folder; null if there is none this process
// may write to.
std::unique_ptr<ToneDevice> OpenPcSpeakerTone(const char* folder = "/dev/input");

}  // namespace horodial::posix
