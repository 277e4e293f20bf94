#pragma once
// Tones from the sound card through ALSA: square-wave samples written to a
// non-blocking playback stream. A build without ALSA has no sound card
// device: there the opening always gives null.

#include <memory>

#include "platform/posix/tone_device.h"

namespace horodial::posix {

// The named PCM opened for playback, or null when it cannot be opened or
// set up. ALSA's own error messages are switched off first: the terminal
// belongs to the program.
std::unique_ptr<ToneDevice> OpenAlsaTone(const char* pcmName = "default");

// Whether this build plays through ALSA.
bool AlsaToneBuilt();

}  // namespace horodial::posix
