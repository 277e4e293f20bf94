#pragma once
// Waiting for pending output to leave the line before it is closed. Not
// tcdrain: that waits without end when the output cannot move.

#include <functional>

#include "platform/platform.h"

namespace horodial::posix {

// How long bytes take to go at 1200 bit/s, 10 bits each with start, parity
// and stop bit.
Delay SendingTime(int bytes);

// Asks how many bytes are still queued (0 or less: none, or unknown) and
// sleeps the time they take to go, until none are left or the limit is up.
void DrainOutput(const std::function<int()>& queuedBytes, Delay limit);

// The bytes in the device's output queue (TIOCOUTQ); 0 when unknown.
int QueuedOutput(int fd);

}  // namespace horodial::posix
