// The sound card device of a build without ALSA: none, so the tone falls
// back to silence after the console's beeper and the PC speaker.

#include "platform/posix/tone_alsa.h"

namespace horodial::posix {

std::unique_ptr<ToneDevice> OpenAlsaTone(const char*) { return nullptr; }

bool AlsaToneBuilt() { return false; }

}  // namespace horodial::posix
