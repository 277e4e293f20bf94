#pragma once
// Tones from the Linux virtual console's own beeper (KDMKTONE). The kernel
// ends each tone by itself after its length.

#include <memory>
#include <optional>

#include "platform/posix/tone_device.h"

namespace horodial::posix {

// The KDMKTONE argument: the length in milliseconds in the high 16 bits
// (at least 1, at most 65535) and the timer divisor for the frequency in the
// low 16 bits. None when the divisor does not fit (below about 18.2 Hz, or
// above the timer's input frequency).
std::optional<unsigned long> ConsoleToneArgument(double frequencyHz, Delay length);

// Whether the descriptor is a virtual console that lets this process sound
// its beeper. Silences the beeper when it does.
bool IsToneConsole(int fd);

// The console device on standard input, standard output or /dev/tty,
// whichever is a virtual console this process may beep on; null if none is.
std::unique_ptr<ToneDevice> OpenConsoleTone();

}  // namespace horodial::posix
