#pragma once
// One sleep in poll(2): until the input or the wake-up descriptor is
// readable, a signal interrupts, or the time is up. SIGWINCH, which the
// terminal keeps blocked while the program works, is let in for the sleep,
// so a resize just before it still wakes it.

#include "platform/platform.h"

namespace horodial::posix {

// Milliseconds for poll(2): -1 for no deadline, at least 1 for any delay
// above zero so a short wait sleeps instead of spinning.
int PollTimeoutMs(Delay delay);

enum class InputState {
  kOpen,
  kClosed,  // hung up or failed: waiting on it again would not sleep
};

// lineFd: the serial line to wake on as well, or -1. Its hang-ups are left
// for the line's own reads to report.
InputState WaitForInput(int inputFd, int wakeFd, Delay maxDelay, int lineFd = -1);

}  // namespace horodial::posix
